#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>


namespace flickr {

// An ordered list of texts; as a parameter list each entry is name "=" value. The name is the
// text before the first "=" (empty without one), the value everything after it.
class StringArray {
public:
    int Count() const { return static_cast<int>(m_entries.size()); }
    void Add(const std::string& text) { m_entries.push_back(text); }
    void Put(int index, const std::string& text);
    void Clear() { m_entries.clear(); }
    void Delete(int index);
    // Only before an existing entry: inserting at Count() raises ListError.
    void Insert(int index, const std::string& text);

    std::string NameAt(int index) const;
    int IndexOfName(std::string_view name) const;
    std::string ValueOf(std::string_view name) const;
    void SetValue(const std::string& name, const std::string& value);
    // Entries joined with CR LF, none after the last.
    std::string Text() const;

private:
    void CheckIndex(int index) const;

    std::vector<std::string> m_entries;
};

enum ParamMode { SendAlways = 0, SendIfNotEmpty = 1 };

// The parameters of one service call, in the order they are sent.
class WebParams {
public:
    int Count() const { return m_params.Count(); }
    // mode: a ParamMode value; any other value changes nothing.
    void SetParam(const std::string& name, int mode, const std::string& value);
    void InsertParam(int index, const std::string& name, const std::string& value);
    void Clear() { m_params.Clear(); }
    std::string Text() const { return m_params.Text(); }
    std::string QueryString() const;
    // Each parameter's name and value, in order, as QueryString reads them.
    std::vector<std::pair<std::string, std::string>> Pairs() const;

private:
    StringArray m_params;
};

// Percent-encoding of every byte but letters and digits; a blank becomes "+".
std::string UrlEncode(std::string_view text);

} // namespace flickr
