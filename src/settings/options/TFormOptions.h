#pragma once

#include <QWidget>

class IMonitorLink;

// The options window: created once after the monitor window, shown and hidden, never
// destroyed early. It owns the adapter catalogue and starts sampling when it is created.
class TFormOptions : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 446;
    static constexpr int kClientHeight = 458;

    explicit TFormOptions(IMonitorLink& monitor, QWidget* parent = nullptr);

    void GetAdapters();
    void AdapterChange();
    int SelectedAdapter() const { return selectedAdapter_; }

private:
    void FormCreate();

    IMonitorLink& monitor_;
    int selectedAdapter_ = 0;
};
