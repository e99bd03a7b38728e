#pragma once

#include "net/http_transport.h"

#include <memory>
#include <string>

namespace httplib {
class Client;
}

namespace sky {

// HTTP or HTTPS to one server through cpp-httplib. An https server's certificate is checked
// against the system's trusted authorities and its host name; one that does not pass is no
// answer, never a connection made anyway.
class HttplibTransport : public HttpTransport {
public:
    static constexpr int kConnectSeconds = 3;
    static constexpr int kTransferSeconds = 8; // under the game's 10 s for a request

    // `url`: http://host[:port] or https://host[:port]; anything after the host is ignored.
    explicit HttplibTransport(const std::string& url);
    ~HttplibTransport() override;

    HttpResponse send(const HttpRequest& request) override;

private:
    std::unique_ptr<httplib::Client> m_client;
};

} // namespace sky
