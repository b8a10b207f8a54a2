/*
 * Lets tests drive the options logic without a real monitor window. Commands such as a redraw
 * append a name to `calls`, which a test counts or compares in order, while setters such as
 * SetOpacity leave their values in public members. Settings() hands out `fields` by reference, so
 * a test sets up and inspects the very object the logic works on.
 */
#pragma once

#include "options/MonitorLink.h"
#include "platform/fake/FakeInterfaceTable.h"

#include <string>
#include <vector>

namespace brennix {

// The monitor as the options window sees it, recording what it is asked to do.
class FakeMonitor : public IMonitorLink {
public:
    TSettingsFields& Settings() override { return fields; }
    // The recorded text is not the method's name here or in several methods below, and Count
    // compares whole strings: asking it for "RedrawGraph" would give 0.
    void RedrawGraph() override { calls.emplace_back("DrawGraph"); }
    brennix::IInterfaceTable& Interfaces() override { return interfaces; }
    const brennix::TAdapterCatalogue& Adapters() const override { return catalogue; }
    void ReadAdapters() override {
        brennix::GetAdapters(catalogue, interfaces, 1920);
        calls.emplace_back("ReadAdapters");
    }
    // Stores the position AdapterChoiceAt returns, not the one asked for, so that the index and
    // the name in the settings describe the same choice.
    void SelectAdapter(int position) override {
        brennix::TAdapterChoice picked = brennix::AdapterChoiceAt(catalogue, position);
        fields.AdapterItemIndex = picked.Position;
        fields.AdapterName = picked.Name;
        calls.emplace_back("SelectAdapter");
    }
    TSamplingState& Sampling() override { return sampling_; }
    void Trace(std::string_view step) override { traces.emplace_back(step); }
    int SamplingInterval() const override { return interval; }
    void SetSamplingInterval(int ms) override { interval = ms; }
    void SetMenuChecks(bool ignoreMouse, bool alwaysOnTop, bool hideOnMouseOver) override {
        menuIgnoreMouse = ignoreMouse;
        menuOnTop = alwaysOnTop;
        menuHideOnMouseOver = hideOnMouseOver;
    }
    void SetMouseOverTimer(bool enabled) override { mouseOverTimer = enabled; }
    void SetOpacity(int value, bool blend) override {
        alpha = value;
        alphaBlend = blend;
    }
    void ApplyWindowStyle() override { calls.emplace_back("SetFormStyle"); }
    void RemakePalettes() override { calls.emplace_back("MakeShadedPalettes"); }
    void ToggleHide() override { hidden = !hidden; }
    // The caption offers the opposite of the present state, so it changes with each ToggleHide.
    std::string HideCommandCaption() const override { return hidden ? "S&how" : "&Hide"; }
    void ResetGraph() override { calls.emplace_back("ResetGraph"); }
    void SmoothPeaks() override { calls.emplace_back("SmoothPeaks"); }
    void WriteSettings() override { calls.emplace_back("config_write"); }
    void CloseMonitor() override { calls.emplace_back("CloseMonitor"); }

    // Counts from the last time a test cleared `calls`, so clear the list first when earlier steps
    // should not be included.
    int Count(std::string_view call) const {
        int n = 0;
        for (const auto& c : calls) {
            n += c == call ? 1 : 0;
        }
        return n;
    }

    TSettingsFields fields;
    int interval = 1000;
    bool menuIgnoreMouse = false;
    bool menuOnTop = false;
    bool menuHideOnMouseOver = false;
    bool mouseOverTimer = false;
    int alpha = 255;
    bool alphaBlend = false;
    bool hidden = false;
    std::vector<std::string> calls;
    std::vector<std::string> traces;
    // No adapters until a test adds some and clears `fail`.
    brennix::FakeInterfaceTable interfaces = [] {
        brennix::FakeInterfaceTable none;
        none.fail = true;
        return none;
    }();
    brennix::TAdapterCatalogue catalogue;

private:
    TSamplingState sampling_;
};

} // namespace brennix
