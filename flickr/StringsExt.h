#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/Object.h"
#include "rtl/StringList.h"

namespace flickr {

// An ordered list of texts; as a parameter list each entry is name "=" value. The name is the
// text before the first "=" (empty without one), the value everything after it.
class TStringArray : public rtl::TObject {
public:
    std::string ClassName() const override { return "TStringArray"; }

    virtual void UpdateCount();
    // Positive: empty entries appended; negative: the last entries dropped (at most all).
    virtual void Grow(int delta);
    virtual std::string Get(int index) const;
    virtual void Put(int index, const std::string& text);
    virtual int Count() const;
    virtual void Add(const std::string& text);
    virtual void AddStrings(const rtl::TStringList& list);
    virtual void AddStrings(const TStringArray& other);
    virtual void Assign(const TStringArray& other);
    // Only a string list can be assigned; anything else raises EConvertError.
    virtual void Assign(const rtl::TObject& object);
    virtual void AssignTo(TStringArray& other) const;
    virtual void AssignTo(rtl::TObject& object) const;
    virtual void Clear();
    virtual void Delete(int index);
    virtual int IndexOf(const std::string& text) const;
    // Only before an existing entry: inserting at Count() raises EListError.
    virtual void Insert(int index, const std::string& text);

    std::string NameAt(int index) const;
    int IndexOfName(std::string_view name) const;
    std::string ValueOf(std::string_view name) const;
    void SetValue(const std::string& name, const std::string& value);
    // Entries joined with CR LF, none after the last.
    std::string Text() const;
    // CR LF, LF CR and lone CR all count as one line break; a final empty piece is dropped.
    void SetText(std::string_view text);

private:
    void CheckIndex(int index) const;

    std::vector<std::string> FEntries;
    int32_t FCount = 0;
};

enum TParamMode { pmAlways = 0, pmIfNotEmpty = 1 };

// The parameters of one service call, in the order they are sent.
class TWebParams : public rtl::TObject {
public:
    std::string ClassName() const override { return "TWebParams"; }

    int Count() const { return FParams.Count(); }
    // mode: a TParamMode value; any other value changes nothing.
    void SetParam(const std::string& name, int mode, const std::string& value);
    void InsertParam(int index, const std::string& name, const std::string& value);
    void Clear() { FParams.Clear(); }
    std::string Text() const { return FParams.Text(); }
    std::string QueryString() const;

    virtual void InsertLine(int index, const std::string& text);
    // Line breaks inside the added lines become entry boundaries.
    virtual void AddLines(const rtl::TStringList& list);

private:
    TStringArray FParams;
};

// Percent-encoding of every byte but letters and digits; a blank becomes "+".
std::string UrlEncode(std::string_view text);

} // namespace flickr
