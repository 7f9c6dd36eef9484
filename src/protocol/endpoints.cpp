/*
 * Joins a base address and an endpoint's path; an empty base gives a rooted path, "/newsdb.php".
 */
#include "protocol/endpoints.h"

#include <string>

namespace protocol {

std::string endpointAddress(std::string_view baseAddress, const Endpoint& endpoint) {
    std::string address(baseAddress);
    if (address.empty() || address.back() != '/') address += '/';
    address += endpoint.path;
    return address;
}

}  // namespace protocol
