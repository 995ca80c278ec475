#pragma once
#include <string_view>

#include "base/StringList.h"

namespace net {

// A service reply as flat lines in Windows-1252: for every start or empty-element tag an empty
// line, "[name]" and one "name=value" line per attribute (sorted by name; "rsp" and "err"
// qualify theirs as "rsp.stat="), and "label=text" for every non-blank text, labelled with the
// most recent tag name. Read values with Values(name). Never fails on malformed input; the
// reply is read up to its first NUL.
base::StringList FlattenXmlResponse(std::string_view text);

} // namespace net
