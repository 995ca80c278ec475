#pragma once
#include <string>

#include "rtl/StringList.h"

namespace rtl {

// What the main window offers to the logic. TForm1 implements it; logic tests use a
// recording fake. Keeps the logic folders free of any toolkit header.
class TWindowOperations {
public:
    virtual ~TWindowOperations() = default;

    virtual std::string Edit1Text() const = 0;
    virtual void SetEdit1Text(const std::string& text) = 0;
    virtual std::string Edit2Text() const = 0;

    virtual int NPhotoValue() const = 0;
    virtual void SetNPhotoValue(int value) = 0;
    virtual int StartFromValue() const = 0;
    virtual void SetStartFromValue(int value) = 0;

    virtual bool SimilarChecked() const = 0;
    // filter: 1 to 4, the check boxes CBL1 to CBL4.
    virtual bool FilterChecked(int filter) const = 0;

    virtual void SetLabel1Caption(const std::string& text) = 0;
    virtual void SetLabel3Caption(const std::string& text) = 0;
    virtual void SetLabel4Caption(const std::string& text) = 0;
    virtual void SetStatusText(const std::string& text) = 0;

    virtual void SetStartEnabled(bool enabled) = 0;
    virtual void SetStopEnabled(bool enabled) = 0;
    virtual void SetExportEnabled(bool enabled) = 0;

    virtual std::string Caption() const = 0;

    // The hidden line buffer (Memo1).
    virtual TStringList& LineBuffer() = 0;

    // Lets the window handle pending events; Stop and the other controls act only here.
    virtual void ProcessMessages() = 0;

    // A modal message box with the text and an OK button.
    virtual void ShowMessage(const std::string& text) = 0;

    // Hands an address to the desktop's open action; true when it was accepted.
    virtual bool OpenAddress(const std::string& address) = 0;
};

} // namespace rtl
