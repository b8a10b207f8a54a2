/*
 * Builds the options window at fixed coordinates and connects its adapter list, address boxes and
 * total panels to the monitor. The constructor creates the controls first, because FormCreate then
 * fills the list, selects the stored adapter and runs AdapterChange, which switches sampling on. A
 * position in the `Adapter` box is also a position in the catalogue's entries, and the address and
 * hint lookups rely on that.
 */
#include "settings/options/TFormOptions.h"

#include "settings/options/MonitorLink.h"
#include "traffic/AddressText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString Text(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The box belongs to `parent`, which deletes it. It shows "---" until UpdateAdapterInfo has an
// entry to show.
QLineEdit* AddressBox(QWidget* parent, int x, int width) {
    auto* box = new QLineEdit(parent);
    box->setGeometry(x, 36, width, 19);
    box->setReadOnly(true);
    box->setText(QStringLiteral("---"));
    return box;
}

} // namespace

TFormOptions::TFormOptions(IMonitorLink& monitor, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      monitor_(monitor) {
    setWindowTitle(QStringLiteral("Brennix Options"));
    setFixedSize(kClientWidth, kClientHeight);
    CreateAdapterControls();
    CreateTotalPanels();
    FormCreate();
}

void TFormOptions::CreateAdapterControls() {
    GroupInterface = new QGroupBox(QStringLiteral("interface to monitor"), this);
    GroupInterface->setGeometry(7, 12, 431, 62);

    Adapter = new QComboBox(GroupInterface);
    Adapter->setGeometry(7, 15, 401, 20);
    Adapter->setMaxVisibleItems(20);
    // Qt sends `activated` only when the user picks an item, not when setCurrentIndex is called.
    // Code that selects an adapter itself must therefore call AdapterChange afterwards, as
    // FormCreate and Button3Click do.
    connect(Adapter, &QComboBox::activated, this, [this](int) { AdapterChange(); });

    Button3 = new QPushButton(QStringLiteral("r"), GroupInterface);
    Button3->setGeometry(410, 15, 14, 19);
    Button3->setToolTip(
        QStringLiteral("reload network interfaces and reset \"Monitored Session\""));
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });

    Label8 = new QLabel(QStringLiteral("IP"), GroupInterface);
    Label8->move(78, 38);
    lbIPAddress = AddressBox(GroupInterface, 91, 80);
    Label10 = new QLabel(QStringLiteral("MAC"), GroupInterface);
    Label10->move(176, 38);
    lbMACAddress = AddressBox(GroupInterface, 201, 90);
}

void TFormOptions::CreateTotalPanels() {
    const auto panel = [this](const char* initial, int y) {
        auto* label = new QLabel(QString::fromLatin1(initial), this);
        label->setGeometry(7, y, 431, 14);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    lbWindowsSession = panel("WindowsSession:", 408);
    lbTotal = panel("Total:", 422);
    lbSession = panel("MonitoredSession:", 436);
    // The button is a child of the label, so its coordinates count from the label's corner. It
    // covers the left end, while the text is aligned to the right.
    Button10 = new QPushButton(QStringLiteral("clear"), lbSession);
    Button10->setGeometry(2, 0, 47, 14);
    connect(Button10, &QPushButton::clicked, this, [this] { Button10Click(); });
}

void TFormOptions::FormCreate() {
    GetAdapters();
    SelectStoredAdapter();
    AdapterChange();
}

// The position comes from the settings unchecked, so one outside the list falls back to 0, the
// all-adapters entry. With three items, a stored 3 or -1 selects 0.
void TFormOptions::SelectStoredAdapter() {
    const int stored = monitor_.Settings().AdapterItemIndex;
    Adapter->setCurrentIndex(stored >= 0 && stored < Adapter->count() ? stored : 0);
}

int TFormOptions::SelectedAdapter() const {
    return Adapter->currentIndex();
}

void TFormOptions::GetAdapters() {
    monitor_.Trace("GetAdapters");
    brennix::GetAdapters(catalogue_, monitor_.Interfaces(), monitor_.ScreenPixelWidth());
    // The catalogue only grows at its end, so the texts from the box's present count onwards are
    // the new ones. With 3 items shown and 5 texts, items 3 and 4 are added and the existing
    // positions stay put.
    for (auto i = static_cast<std::size_t>(Adapter->count()); i < catalogue_.Texts.size(); ++i) {
        Adapter->addItem(Text(catalogue_.Texts[i]));
    }
}

std::string TFormOptions::GetIPAddress(int index) {
    return brennix::GetIPAddress(monitor_.Interfaces(), index);
}

void TFormOptions::UpdateAdapterInfo() {
    // Both boxes are reset first, so that a selection without an entry doesn't go on showing the
    // previous adapter's addresses.
    lbIPAddress->setText(QStringLiteral("---"));
    lbMACAddress->setText(QStringLiteral("---"));
    const int selected = Adapter->currentIndex();
    if (selected < 0 || static_cast<std::size_t>(selected) >= catalogue_.Entries.size()) {
        return;
    }
    const TIfObj& entry = *catalogue_.Entries[static_cast<std::size_t>(selected)];
    lbIPAddress->setText(Text(entry.IP));
    lbMACAddress->setText(Text(entry.Mac));
}

// Sampling is off while the selected position and the shown addresses change, and is switched on
// afterwards whatever its state was before. That is how the call from FormCreate starts it.
void TFormOptions::AdapterChange() {
    monitor_.SetSamplingEnabled(false);
    monitor_.Settings().AdapterItemIndex = Adapter->currentIndex();
    UpdateAdapterInfo();
    monitor_.SetSamplingEnabled(true);
    const int selected = Adapter->currentIndex();
    if (selected >= 0 && static_cast<std::size_t>(selected) < catalogue_.Entries.size()) {
        Adapter->setToolTip(
            Text(brennix::AdapterHint(*catalogue_.Entries[static_cast<std::size_t>(selected)])));
    }
    monitor_.Trace("AdapterChange");
    if (monitor_.CurrentSpeedCounter() > 0) {
        monitor_.RedrawGraph();
    }
}

// Repeats the steps of FormCreate in the same order: the list must be filled before a position in
// it can be selected, and AdapterChange reads that selection.
void TFormOptions::Button3Click() {
    GetAdapters();
    SelectStoredAdapter();
    AdapterChange();
}

void TFormOptions::Button10Click() {
    brennix::ClearMonitoredSession(monitor_.Sampling());
    // The texts are made again from the cleared state at once, so the panels show the reset
    // without waiting for another update.
    ShowTotals(brennix::MakeTotalTexts(monitor_.Sampling()));
}

void TFormOptions::ShowTotals(const brennix::TotalTexts& texts) {
    lbWindowsSession->setText(Text(texts.windowsSession));
    lbTotal->setText(Text(texts.total));
    lbSession->setText(Text(texts.session));
}
