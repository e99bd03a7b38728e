/*
 * Sends each request as one blocking call on a kept-alive client made for the origin of the
 * address. What went wrong below HTTP comes back as status 0 with a reason, not as an exception.
 */
#include "net/httplib_transport.h"
#include "net/service_origin.h"

#include <httplib.h>

#include <charconv>

namespace sky {

HttplibTransport::HttplibTransport(const std::string& url)
    : m_client(std::make_unique<httplib::Client>(serviceOrigin(url))) {
    m_client->set_connection_timeout(kConnectSeconds);
    m_client->set_read_timeout(kTransferSeconds);
    m_client->set_write_timeout(kTransferSeconds);
    m_client->set_keep_alive(true);
    m_client->enable_server_certificate_verification(true);
}

// Defined here because unique_ptr needs the complete httplib::Client to delete it, and the header
// only declares that class.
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
        // Any other method goes out as a GET, without the body.
        return m_client->Get(request.path, headers);
    }();
    HttpResponse response;
    if (!result) {
        response.failure = httplib::to_string(result.error());
        return response;
    }
    response.status = result->status;
    response.body = result->body;
    // Only the form in seconds is read: "120" gives 120, while an HTTP date fails at its first
    // letter and leaves the field unset.
    const std::string retry = result->get_header_value("Retry-After");
    int seconds = 0;
    if (!retry.empty() &&
        std::from_chars(retry.data(), retry.data() + retry.size(), seconds).ec == std::errc()) {
        response.retryAfterSeconds = seconds;
    }
    return response;
}

} // namespace sky
