#include "options/qt/TFormOptions.h"

#include "options/ExternalAddress.h"
#include "options/HomePage.h"
#include "options/MonitorLink.h"
#include "options/qt/EchoLookup.h"
#include "options/qt/FontChoice.h"
#include "options/qt/OptionWidgets.h"
#include "settings/Placement.h"
#include "traffic/AdapterCatalogue.h"
#include "traffic/AddressText.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdlib>
#include <utility>

using namespace brennix;

TFormOptions::TFormOptions(IMonitorLink& monitor, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      monitor_(monitor), logic_(*this, monitor) {
    setWindowTitle(QStringLiteral("Brennix Options"));
    echoUrl_ = EchoServiceUrl(std::getenv(kEchoUrlVariable), BRENNIX_ECHO_URL);
    lookup_ = new TEchoLookup(this);
    connect(lookup_, &TEchoLookup::Ended, this,
            [this](const QByteArray& body, bool whole, const QString& error) {
                LookupEnded();
                const std::string said = logic_.LookupEnded(
                    std::string_view(body.constData(), static_cast<std::size_t>(body.size())),
                    whole, error.toStdString());
                if (said.empty()) {
                    return;
                }
                auto* box = new QMessageBox(QMessageBox::Critical, windowTitle(), QText(said),
                                            QMessageBox::Ok, this);
                // The text carries what the server sent.
                box->setTextFormat(Qt::PlainText);
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->open();
            });

    auto* window = new QVBoxLayout(this);
    window->setSizeConstraint(QLayout::SetFixedSize);
    window->setContentsMargins(6, 2, 6, 4);
    window->setSpacing(2);
    window->addLayout(CreateTopLine());
    SetHomePage(BuiltInHomePage());
    window->addWidget(CreateInterfaceGroup());
    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(CreateLayoutGroup());
    left->addWidget(CreateWindowGroup());
    middle->addLayout(left);
    middle->addLayout(CreateRightColumn());
    window->addLayout(middle);
    window->addLayout(CreateTotalPanels());
    FormCreate();
}

TFormOptions::~TFormOptions() = default;

void TFormOptions::FormCreate() {
    // The monitor chose its adapter when it started sampling; the list shows that choice.
    ListAdapters();
    Adapter->setCurrentIndex(monitor_.Settings().AdapterItemIndex);
    ShowAdapterInfo();
    logic_.FormCreate();
    lVersionInfo->setText(QStringLiteral("--- Brennix v1.5 --- 9. may 2017 ---"));
    PresetCustomColours();
}

void TFormOptions::PresetCustomColours() {
    // The colour dialog's custom colours, by the letters A to P of its sixteen places.
    const struct {
        char letter;
        QColor colour;
    } custom[] = {
        {'A', ToQColor(Colour("PanelDL"))},       {'B', ToQColor(Colour("PanelDLAvg"))},
        {'C', ToQColor(Colour("PanelUL"))},       {'D', ToQColor(Colour("PanelULAvg"))},
        {'E', ToQColor(Colour("PanelCombined"))}, {'F', ToQColor(Colour("PanelBorder"))},
        {'M', ToQColor(Colour("PanelGrid"))},     {'G', ToQColor(Colour("PanelBG"))},
        {'H', ToQColor(Colour("PanelFont"))},     {'I', ToQColor(Colour("PanelSeparate"))},
        {'J', ToQColor(Colour("PanelShadow"))},   {'K', palette().color(QPalette::Button)},
        {'L', palette().color(QPalette::Window)},
    };
    for (const auto& c : custom) {
        QColorDialog::setCustomColor(c.letter - 'A', c.colour);
    }
}

void TFormOptions::SelectStoredAdapter() {
    const TSettingsFields& stored = monitor_.Settings();
    Adapter->setCurrentIndex(
        ChooseAdapter(monitor_.Adapters(), stored.AdapterName, stored.AdapterItemIndex).Position);
}

void TFormOptions::SetHistoryAction(std::function<void()> action) {
    historyAction_ = std::move(action);
    btHistory->setVisible(static_cast<bool>(historyAction_));
}

int TFormOptions::SelectedAdapter() const {
    return Adapter->currentIndex();
}

void TFormOptions::GetAdapters() {
    monitor_.ReadAdapters();
    ListAdapters();
}

void TFormOptions::ListAdapters() {
    const auto& texts = monitor_.Adapters().Texts;
    for (auto i = static_cast<std::size_t>(Adapter->count()); i < texts.size(); ++i) {
        Adapter->addItem(QText(texts[i]));
    }
}

std::string TFormOptions::GetIPAddress(int index) {
    return brennix::GetIPAddress(monitor_.Interfaces(), index);
}

void TFormOptions::UpdateAdapterInfo() {
    lbIPAddress->setText(QStringLiteral("---"));
    lbMACAddress->setText(QStringLiteral("---"));
    const auto& entries = monitor_.Adapters().Entries;
    const int selected = Adapter->currentIndex();
    if (selected < 0 || static_cast<std::size_t>(selected) >= entries.size()) {
        return;
    }
    const TIfObj& entry = *entries[static_cast<std::size_t>(selected)];
    lbIPAddress->setText(QText(entry.IP));
    lbMACAddress->setText(QText(entry.Mac));
}

void TFormOptions::AdapterChange() {
    monitor_.SelectAdapter(Adapter->currentIndex());
    ShowAdapterInfo();
}

void TFormOptions::ShowAdapterInfo() {
    UpdateAdapterInfo();
    const auto& entries = monitor_.Adapters().Entries;
    const int selected = Adapter->currentIndex();
    if (selected >= 0 && static_cast<std::size_t>(selected) < entries.size()) {
        Adapter->setToolTip(
            QText(brennix::AdapterHint(*entries[static_cast<std::size_t>(selected)])));
    }
}

bool TFormOptions::IsShown() const {
    return isVisible();
}

void TFormOptions::SetHideCaption(std::string_view caption) {
    Button4->setText(QText(caption));
}

void TFormOptions::ClickCheckBox(std::string_view name) {
    logic_.MonitorCommand(name);
}

void TFormOptions::Button3Click() {
    GetAdapters();
    SelectStoredAdapter();
    AdapterChange();
}

void TFormOptions::Button10Click() {
    brennix::ClearMonitoredSession(monitor_.Sampling());
    ShowTotals(brennix::MakeTotalTexts(monitor_.Sampling()));
}

void TFormOptions::ShowTotals(const brennix::TotalTexts& texts) {
    lbWindowsSession->setText(QText(texts.windowsSession));
    lbTotal->setText(QText(texts.total));
    lbSession->setText(QText(texts.session));
}

void TFormOptions::checkRealIP() {
    if (lookup_->Running()) {
        return;
    }
    setCursor(Qt::WaitCursor);
    Button9->setEnabled(false);
    lookup_->Start(QUrl(QText(echoUrl_)));
}

void TFormOptions::LookupEnded() {
    unsetCursor();
    Button9->setEnabled(true);
}

void TFormOptions::GetColor(const std::string& swatch) {
    QColorDialog dialog(ToQColor(Colour(swatch)), this);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    logic_.ColourChosen(swatch, FromQColor(dialog.currentColor()));
}

void TFormOptions::FontNameClick() {
    QFontDialog dialog(FontDialogStart(QText(Text("FontName")), Value("FontSize"),
                                       State("cbBold") == TCheckState::Checked),
                       this);
    dialog.setObjectName(QStringLiteral("FontDlg"));
    dialog.setOption(QFontDialog::ScalableFonts);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QFont chosen = dialog.selectedFont();
    logic_.FontChosen(StoredFaceName(chosen), chosen.pointSize(), chosen.bold());
}

void TFormOptions::SetHomePage(std::string_view page) {
    const std::string link = HomePageLink(page);
    Label19->setText(QString::fromStdString(link));
    Label19->setHidden(link.empty());
}

void TFormOptions::Label19Click() {
    QDesktopServices::openUrl(QUrl(Label19->text()));
}

void TFormOptions::KeepOnScreen() {
    const QRect frame = frameGeometry();
    const QScreen* on = QGuiApplication::screenAt(frame.center());
    const QRect area = (on != nullptr ? on : screen())->availableGeometry();
    const WindowBounds kept = KeepWithin({frame.x(), frame.y(), frame.width(), frame.height()},
                                         {area.x(), area.y(), area.width(), area.height()});
    if (kept.left != frame.x() || kept.top != frame.y()) {
        move(kept.left, kept.top);
    }
}

void TFormOptions::SetFirstPlacement(std::function<QPoint(QSize)> place) {
    firstPlacement_ = std::move(place);
}

QPoint TFormOptions::FirstPlace(QSize frame) const {
    if (firstPlacement_) {
        return firstPlacement_(frame);
    }
    QRect centred(QPoint(), frame);
    centred.moveCenter(screen()->virtualGeometry().center());
    return centred.topLeft();
}

void TFormOptions::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        const bool first = !placed_;
        placed_ = true;
        if (first) {
            move(FirstPlace(frameGeometry().size()));
        }
        KeepOnScreen();
        // The window manager tells the frame's size only once it has framed the window; the
        // first place is worked out once more with it.
        QTimer::singleShot(kFrameKnownMs, this, [this, first] {
            if (first) {
                move(FirstPlace(frameGeometry().size()));
            }
            KeepOnScreen();
        });
        logic_.FormShow();
    }
    QWidget::showEvent(event);
}

void TFormOptions::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) {
        logic_.FormHide();
    }
    QWidget::hideEvent(event);
}

void TFormOptions::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        Button1->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
