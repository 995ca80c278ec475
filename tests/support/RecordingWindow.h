#pragma once
// A window for logic tests: holds the fields the logic reads and records every visible effect
// in order, so a test can assert the sequence of status texts, messages and button states.
#include <functional>
#include <string>
#include <vector>

#include "rtl/WindowOperations.h"

class RecordingWindow : public rtl::TWindowOperations {
public:
    std::string Edit1 = "00000000@N00";
    std::string Edit2;
    int NPhoto = 10;
    int StartFrom = 1;
    bool Similar = false;
    bool Filters[4] = {true, true, true, true};
    std::string Label1 = "0", Label3 = "0", Label4 = "0", Status;
    bool StartEnabled = false, StopEnabled = false, ExportEnabled = false;
    std::string WindowCaption = "Quillmark - 1.4.6";
    rtl::TStringList Buffer;
    bool OpenAccepted = true;

    std::vector<std::string> Events;     // "status:...", "message:...", "open:...", "start:1", ...
    std::vector<std::string> Messages;   // message box texts
    std::vector<std::string> Opened;     // addresses handed to the open action
    std::function<void()> OnProcessMessages;  // e.g. to press Stop at a chosen moment
    std::function<void(const std::string&)> OnShowMessage;
    int ProcessMessagesCalls = 0;

    std::string Edit1Text() const override { return Edit1; }
    void SetEdit1Text(const std::string& text) override { Edit1 = text; Events.push_back("edit1:" + text); }
    std::string Edit2Text() const override { return Edit2; }
    int NPhotoValue() const override { return NPhoto; }
    void SetNPhotoValue(int value) override { NPhoto = value; Events.push_back("nphoto:" + std::to_string(value)); }
    int StartFromValue() const override { return StartFrom; }
    void SetStartFromValue(int value) override { StartFrom = value; Events.push_back("startfrom:" + std::to_string(value)); }
    bool SimilarChecked() const override { return Similar; }
    bool FilterChecked(int filter) const override { return Filters[filter - 1]; }
    void SetLabel1Caption(const std::string& text) override { Label1 = text; }
    void SetLabel3Caption(const std::string& text) override { Label3 = text; }
    void SetLabel4Caption(const std::string& text) override { Label4 = text; }
    void SetStatusText(const std::string& text) override { Status = text; Events.push_back("status:" + text); }
    void SetStartEnabled(bool enabled) override { StartEnabled = enabled; Events.push_back(std::string("start:") + (enabled ? "1" : "0")); }
    void SetStopEnabled(bool enabled) override { StopEnabled = enabled; Events.push_back(std::string("stop:") + (enabled ? "1" : "0")); }
    void SetExportEnabled(bool enabled) override { ExportEnabled = enabled; Events.push_back(std::string("export:") + (enabled ? "1" : "0")); }
    std::string Caption() const override { return WindowCaption; }
    rtl::TStringList& LineBuffer() override { return Buffer; }
    void ProcessMessages() override { ++ProcessMessagesCalls; if (OnProcessMessages) OnProcessMessages(); }
    void ShowMessage(const std::string& text) override
    {
        Messages.push_back(text);
        Events.push_back("message:" + text);
        if (OnShowMessage) OnShowMessage(text);
    }
    bool OpenAddress(const std::string& address) override
    {
        Opened.push_back(address);
        Events.push_back("open:" + address);
        return OpenAccepted;
    }
};
