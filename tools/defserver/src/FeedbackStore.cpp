#include "FeedbackStore.h"

#include <openssl/rand.h>

#include <array>

#include "PostgresFeedbackStore.h"
#include "SqliteFeedbackStore.h"

namespace defserver {

bool IsPostgresUri(const std::string& location) {
    return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

std::string ShownLocation(const std::string& location) {
    if (!IsPostgresUri(location)) return location;
    // scheme://user:password@host...: the password goes.
    const std::size_t users = location.find("://") + 3;
    const std::size_t at = location.find('@', users);
    const std::size_t slash = location.find('/', users);
    if (at == std::string::npos || (slash != std::string::npos && slash < at)) return location;
    const std::size_t colon = location.find(':', users);
    if (colon == std::string::npos || colon > at) return location;
    return location.substr(0, colon) + location.substr(at);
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
