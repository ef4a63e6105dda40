// A run's link to the web page: the page's address, then `#run=`, the link
// format's version, a dot and the recording deflated (raw deflate, as the
// page's DecompressionStream("deflate-raw") reads it) in base64url without
// padding: the fragment that the page's sharedScript reads.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The version of the link format, as the page's `linkVersion`.
inline constexpr int share_link_version = 1;

std::string share_link(std::string_view page_address, std::string_view script);
// The recording's bytes deflated (raw, no zlib header) and in base64url.
std::string packed_script(std::string_view script);

}  // namespace host
