#include "net/httplib_transport.h"

#include <httplib.h>

#include <charconv>
#include <string_view>

namespace sky {

std::string serviceOrigin(const std::string& url) {
    std::string_view rest = url;
    std::string_view scheme;
    for (const std::string_view known : {"http://", "https://"}) {
        if (rest.starts_with(known)) {
            scheme = known;
        }
    }
    if (scheme.empty()) {
        return {};
    }
    rest.remove_prefix(scheme.size());
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    const std::string_view host = authority.substr(0, authority.rfind(':'));
    if (host.empty() || authority.find('@') != std::string_view::npos ||
        authority.find_first_of(" \t\r\n") != std::string_view::npos) {
        return {};
    }
    if (host.size() < authority.size()) {
        const std::string_view port = authority.substr(host.size() + 1);
        int number = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
        if (port.empty() || error != std::errc() || end != port.data() + port.size() ||
            number < 1 || number > 65535) {
            return {};
        }
    }
    return std::string(scheme) + std::string(authority);
}

HttplibTransport::HttplibTransport(const std::string& url)
    : m_client(std::make_unique<httplib::Client>(serviceOrigin(url))) {
    m_client->set_connection_timeout(kConnectSeconds);
    m_client->set_read_timeout(kTransferSeconds);
    m_client->set_write_timeout(kTransferSeconds);
    m_client->set_keep_alive(true);
    m_client->enable_server_certificate_verification(true);
}

HttplibTransport::~HttplibTransport() = default;

HttpResponse HttplibTransport::send(const HttpRequest& request) {
    httplib::Headers headers;
    if (!request.bearer.empty()) {
        headers.emplace("Authorization", "Bearer " + request.bearer);
    }
    httplib::Result result = [&] {
        if (request.method == "POST") {
            return m_client->Post(request.path, headers, request.body, "application/json");
        }
        if (request.method == "PUT") {
            return m_client->Put(request.path, headers, request.body, "application/json");
        }
        return m_client->Get(request.path, headers);
    }();
    HttpResponse response;
    if (!result) {
        response.failure = httplib::to_string(result.error());
        return response;
    }
    response.status = result->status;
    response.body = result->body;
    const std::string retry = result->get_header_value("Retry-After");
    int seconds = 0;
    if (!retry.empty() &&
        std::from_chars(retry.data(), retry.data() + retry.size(), seconds).ec == std::errc()) {
        response.retryAfterSeconds = seconds;
    }
    return response;
}

} // namespace sky
