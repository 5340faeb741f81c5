#include "FeedbackStore.h"

#include <openssl/rand.h>

#include <array>

#include "PostgresFeedbackStore.h"
#include "common/Text.h"
#include "SqliteFeedbackStore.h"

namespace defserver {

bool IsPostgresUri(const std::string& location) {
    return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

std::string ShownLocation(const std::string& location) {
    if (!IsPostgresUri(location)) return location;
    // A password may come as "password=" among the parameters.
    std::string shown = location;
    if (const std::size_t query = shown.find('?'); query != std::string::npos) {
        std::string kept;
        for (const std::string& parameter : bastion::Split(shown.substr(query + 1), "&")) {
            if (parameter.empty() || parameter.rfind("password=", 0) == 0) continue;
            kept += (kept.empty() ? "" : "&") + parameter;
        }
        shown = shown.substr(0, query) + (kept.empty() ? "" : "?" + kept);
    }
    // scheme://user:password@host...: the password goes.
    const std::size_t users = shown.find("://") + 3;
    const std::size_t at = shown.find('@', users);
    const std::size_t slash = shown.find('/', users);
    if (at == std::string::npos || (slash != std::string::npos && slash < at)) return shown;
    const std::size_t colon = shown.find(':', users);
    if (colon == std::string::npos || colon > at) return shown;
    return shown.substr(0, colon) + shown.substr(at);
}

std::string NewRowIdentity() {
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) {
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

std::unique_ptr<FeedbackStore> OpenFeedbackStore(const std::string& location, std::string& error,
                                                 const FeedbackStoreOptions& options) {
    if (IsPostgresUri(location)) return PostgresFeedbackStore::Open(location, options.connections, error);
    return SqliteFeedbackStore::Open(location, error);
}

}  // namespace defserver
