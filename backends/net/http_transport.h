#pragma once

#include <optional>
#include <string>

namespace sky {

// One call to the game-services server: a method, a path under its address, a JSON body,
// and the device key it is made for (empty for none).
struct HttpRequest {
    std::string method; // "GET", "POST" or "PUT"
    std::string path;   // "/v1/scores"
    std::string body;   // empty for a GET
    std::string bearer;
};

struct HttpResponse {
    int status = 0;   // 0: no answer (unreachable, refused, timed out, a bad certificate)
    std::string body; // the server's JSON
    std::optional<int> retryAfterSeconds;
    std::string failure; // why there was no answer, when status is 0

    bool reached() const { return status != 0; }
    bool ok() const { return status >= 200 && status < 300; }
};

// Carries requests to the server and waits for their answers. Called from the network
// client's worker thread alone, one request at a time.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual HttpResponse send(const HttpRequest& request) = 0;
};

} // namespace sky
