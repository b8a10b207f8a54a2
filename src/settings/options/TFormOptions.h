#pragma once

#include "traffic/AdapterCatalogue.h"
#include "traffic/TotalTexts.h"

#include <QWidget>
#include <string>

class IMonitorLink;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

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
    void UpdateAdapterInfo();
    void Button3Click();
    void Button10Click();
    std::string GetIPAddress(int index);
    // Fills the three total panels.
    void ShowTotals(const brennix::TotalTexts& texts);

    int SelectedAdapter() const;
    brennix::TAdapterCatalogue& Catalogue() { return catalogue_; }

    QGroupBox* GroupInterface = nullptr;
    QComboBox* Adapter = nullptr;
    QPushButton* Button3 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* lbIPAddress = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* lbMACAddress = nullptr;
    QLabel* lbWindowsSession = nullptr;
    QLabel* lbTotal = nullptr;
    QLabel* lbSession = nullptr;
    QPushButton* Button10 = nullptr;

private:
    void FormCreate();
    void SelectStoredAdapter();
    void CreateAdapterControls();
    void CreateTotalPanels();

    IMonitorLink& monitor_;
    brennix::TAdapterCatalogue catalogue_;
};
