#include "options/qt/TFormOptions.h"

#include "options/ExternalAddress.h"
#include "options/MonitorLink.h"
#include "options/qt/EchoLookup.h"
#include "options/qt/OptionWidgets.h"
#include "traffic/AddressText.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cstdlib>

using namespace brennix;

namespace {

QString QText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLineEdit* AddressBox(QWidget* parent, int width) {
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setMinimumWidth(width);
    box->setText(QStringLiteral("---"));
    box->setBackgroundRole(QPalette::Button);
    return box;
}

// Group box titles are bold, their contents are not.
void BoldTitle(QGroupBox* group) {
    QFont plain = group->font();
    plain.setBold(false); // said outright, or the children would inherit the bold title
    QFont bold = plain;
    bold.setBold(true);
    group->setFont(bold);
    for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->setFont(plain);
    }
}

} // namespace

TFormOptions::TFormOptions(IMonitorLink& monitor, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      monitor_(monitor), logic_(*this, monitor) {
    setWindowTitle(QStringLiteral("Brennix Options"));
    echoUrl_ = EchoServiceUrl(std::getenv(kEchoUrlVariable), BRENNIX_ECHO_URL);
    lookup_ = new TEchoLookup(this);
    connect(lookup_, &TEchoLookup::Answered, this, [this](const QByteArray& body) {
        LookupEnded();
        logic_.LookupAnswered(
            std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
    });
    connect(lookup_, &TEchoLookup::Failed, this, [this](const QString& error) {
        LookupEnded();
        auto* box =
            new QMessageBox(QMessageBox::Critical, windowTitle(), error, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });

    auto* window = new QVBoxLayout(this);
    window->setSizeConstraint(QLayout::SetFixedSize);
    window->setContentsMargins(7, 2, 7, 6);
    window->setSpacing(4);
    window->addLayout(CreateTopLine());
    window->addWidget(CreateInterfaceGroup());
    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(CreateLayoutGroup());
    left->addWidget(CreateWindowGroup());
    middle->addLayout(left);
    middle->addLayout(CreateRightColumn());
    window->addLayout(middle);
    window->addLayout(CreateTotalPanels());
    FormCreate();
}

TFormOptions::~TFormOptions() = default;

QLayout* TFormOptions::CreateTopLine() {
    auto* line = new QHBoxLayout;
    lVersionInfo = new QLabel(this);
    lVersionInfo->setObjectName(QStringLiteral("lVersionInfo"));
    lVersionInfo->setAlignment(Qt::AlignCenter);
    lVersionInfo->setForegroundRole(QPalette::Dark);
    Label19 = new TLinkLabel(QStringLiteral(BRENNIX_HOME_PAGE), this);
    Label19->setObjectName(QStringLiteral("Label19"));
    Label19->setForegroundRole(QPalette::Dark);
    connect(Label19, &TLinkLabel::clicked, this, &TFormOptions::Label19Click);
    line->addStretch(1);
    line->addWidget(lVersionInfo);
    line->addSpacing(16);
    line->addWidget(Label19);
    line->addStretch(1);
    controls_["lVersionInfo"] = lVersionInfo;
    controls_["Label19"] = Label19;
    return line;
}

QGroupBox* TFormOptions::CreateInterfaceGroup() {
    GroupInterface = new QGroupBox(QStringLiteral("interface to monitor"), this);
    auto* grid = new QGridLayout(GroupInterface);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);

    Adapter = new QComboBox(GroupInterface);
    Adapter->setMaxVisibleItems(20);
    Adapter->setMinimumContentsLength(40);
    Adapter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(Adapter, &QComboBox::activated, this, [this](int) { AdapterChange(); });
    Button3 = MakeButton("Button3", "r", GroupInterface);
    Button3->setToolTip(
        QStringLiteral("reload network interfaces and reset \"Monitored Session\""));
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });

    UpdateInterval = static_cast<QComboBox*>(Make("UpdateInterval", GroupInterface));
    UpdateInterval->setToolTip(QStringLiteral("Update-Interval in ms"));
    Label8 = MakeLabel("Label8", "IP", GroupInterface);
    lbIPAddress = AddressBox(GroupInterface, 80);
    Label10 = MakeLabel("Label10", "MAC", GroupInterface);
    lbMACAddress = AddressBox(GroupInterface, 90);
    Label14 = MakeLabel("Label14", "ext. IP", GroupInterface);
    lblExtIP = AddressBox(GroupInterface, 80);
    controls_["lblExtIP"] = lblExtIP;
    Button9 = MakeButton("Button9", "r", GroupInterface);
    Button9->setToolTip(QText(LookupHint(echoUrl_)));
    connect(Button9, &QPushButton::clicked, this, [this] { checkRealIP(); });

    auto* addresses = new QHBoxLayout;
    addresses->setSpacing(4);
    addresses->addWidget(UpdateInterval);
    for (QWidget* w : {static_cast<QWidget*>(Label8), static_cast<QWidget*>(lbIPAddress),
                       static_cast<QWidget*>(Label10), static_cast<QWidget*>(lbMACAddress),
                       static_cast<QWidget*>(Label14), static_cast<QWidget*>(lblExtIP)}) {
        addresses->addWidget(w, w == lbMACAddress ? 5 : (qobject_cast<QLineEdit*>(w) ? 4 : 0));
    }
    grid->addWidget(Adapter, 0, 0);
    grid->addWidget(Button3, 0, 1);
    grid->addLayout(addresses, 1, 0);
    grid->addWidget(Button9, 1, 1);
    BoldTitle(GroupInterface);
    return GroupInterface;
}

QGroupBox* TFormOptions::CreateLayoutGroup() {
    auto* group = new QGroupBox(QStringLiteral("layout"), this);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    grid->setColumnStretch(2, 1);
    // Rows of a swatch and its box on the left, a box and its swatch on the right.
    const struct {
        const char* leftSwatch;
        const char* leftBox;
        const char* rightBox;
        const char* rightSwatch;
    } pairs[] = {
        {"PanelDL", "cbDL", "cbUL", "PanelUL"},
        {"PanelDLAvg", "cbDLAvg", "cbULAvg", "PanelULAvg"},
        {"PanelBG", "cbBG", nullptr, "PanelCombined"},
        {"PanelBorder", "cbBorderLines", "cbGridUnits", "PanelGrid"},
        {"PanelShadow", "cbShadow", "cbSeparate", "PanelSeparate"},
        {"PanelFont", "cbFont", nullptr, nullptr},
    };
    int row = 0;
    for (const auto& p : pairs) {
        grid->addWidget(Make(p.leftSwatch, group), row, 0);
        grid->addWidget(Make(p.leftBox, group), row, 1);
        if (p.rightBox != nullptr) {
            QWidget* box = Make(p.rightBox, group);
            box->setLayoutDirection(Qt::RightToLeft); // the box on the right of its caption
            grid->addWidget(box, row, 3, 1, 2, Qt::AlignRight);
        }
        if (p.rightSwatch != nullptr) {
            grid->addWidget(Make(p.rightSwatch, group), row, 5);
        }
        ++row;
    }
    auto* combined = MakeLabel("Label4", "Combined", group);
    grid->addWidget(combined, 2, 3, 1, 2, Qt::AlignRight);
    grid->addWidget(MakeLabel("Label12", "(*) triple-state", group), 5, 2, 1, 3);

    // Boxes on the left, a caption and its number box or list on the right.
    const struct {
        const char* box;
        const char* label;
        const char* caption;
        const char* field;
    } rows[] = {
        {"cbfancy", "Label9", "Pixels per Interval", "PixelWidth"},
        {"cbValuesInColor", "Label5", "&Level-Meter width", "LevelWidth"},
        {"filledgraph", "Label7", "Avera&ge-width", "AverageDistance"},
        {"cbAverage", "Label1", "&Grid Units min", "GridUnit"},
        {"cbScaleEqually", nullptr, nullptr, nullptr},
    };
    for (const auto& r : rows) {
        grid->addWidget(Make(r.box, group), row, 0, 1, 3);
        if (r.field != nullptr) {
            QWidget* field = Make(r.field, group);
            QLabel* label = MakeLabel(r.label, r.caption, group, field);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(label, row, 3, 1, 2);
            grid->addWidget(field, row, 5);
        }
        ++row;
    }
    BoldTitle(group);
    return group;
}

QGroupBox* TFormOptions::CreateWindowGroup() {
    auto* group = new QGroupBox(QStringLiteral("window options"), this);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    const char* boxes[3][3] = {{"HideCaption", "HideBorder", "HideOnMouseOver"},
                               {"AlwaysOnTop", "ShowInTaskbar", nullptr},
                               {"cbClickThrough", "ShowInAltTab", nullptr}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (boxes[r][c] != nullptr) {
                grid->addWidget(Make(boxes[r][c], group), r, c);
            }
        }
    }
    auto* force = MakeLabel("Label11", "force this style for:", group);
    force->setWordWrap(true);
    auto* linked = new QVBoxLayout;
    linked->setSpacing(0);
    linked->addWidget(force);
    linked->addWidget(Make("linkedwindow", group));
    grid->addLayout(linked, 1, 2, 2, 1);

    tpCount = static_cast<TTrackBar*>(Make("tpCount", group));
    auto* transparency = new QHBoxLayout;
    transparency->addWidget(MakeLabel("Label2", "Transparenc&y", group, tpCount));
    lbTpCount = MakeLabel("lbTpCount", "0%", group);
    lbTpCount->setMinimumWidth(lbTpCount->fontMetrics().horizontalAdvance(QStringLiteral("100%")));
    transparency->addSpacing(6);
    transparency->addWidget(lbTpCount);
    transparency->addStretch(1);
    grid->addLayout(transparency, 3, 0, 1, 3);
    grid->addWidget(tpCount, 4, 0, 1, 3);
    BoldTitle(group);
    return group;
}

QLayout* TFormOptions::CreateRightColumn() {
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    Button1 = MakeButton("Button1", "&Close Options", this);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QWidget::hide);
    Button5 = MakeButton("Button5", "E&xit Brennix", this);
    connect(Button5, &QPushButton::clicked, this, [this] {
        close();
        monitor_.CloseMonitor();
    });
    Button4 = MakeButton("Button4", "&Hide monitor", this);
    connect(Button4, &QPushButton::clicked, this, [this] { logic_.Button4Click(); });
    column->addSpacing(6);
    column->addWidget(Button1);
    column->addWidget(Button5);
    column->addWidget(Button4);

    auto* mode = new QGroupBox(QStringLiteral("draw mode"), this);
    auto* modes = new QVBoxLayout(mode);
    modes->setContentsMargins(6, 2, 6, 2);
    modes->setSpacing(0);
    for (const char* name : {"mode1", "mode0", "mode2"}) {
        modes->addWidget(Make(name, mode));
    }
    BoldTitle(mode);
    column->addWidget(mode);

    auto* font = new QGroupBox(QStringLiteral("font"), this);
    auto* fonts = new QGridLayout(font);
    fonts->setContentsMargins(6, 2, 6, 2);
    fonts->setSpacing(2);
    FontName = static_cast<QPushButton*>(Make("FontName", font));
    fonts->addWidget(FontName, 0, 0, 1, 2);
    fonts->addWidget(Make("cbBold", font), 1, 0);
    fonts->addWidget(Make("FontSize", font), 1, 1);
    BoldTitle(font);
    column->addWidget(font);

    const auto boldLabel = [this](const char* name, const char* caption) {
        QLabel* label = MakeLabel(name, caption, this);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    const auto pair = [](QWidget* a, QWidget* b) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(a);
        row->addWidget(b);
        return row;
    };
    column->addSpacing(4);
    column->addWidget(boldLabel("Label3", "clear graph"));
    Button6 = MakeButton("Button6", "a&ll", this);
    connect(Button6, &QPushButton::clicked, this, [this] { logic_.Button6Click(); });
    Button7 = MakeButton("Button7", "&peaks", this);
    connect(Button7, &QPushButton::clicked, this, [this] { logic_.Button7Click(); });
    column->addLayout(pair(Button6, Button7));
    column->addSpacing(4);
    column->addWidget(boldLabel("Label13", "presets"));
    btPresetDefault = MakeButton("btPresetDefault", "&default", this);
    connect(btPresetDefault, &QPushButton::clicked, this,
            [this] { logic_.ApplyPreset(PresetDefault()); });
    btPresetNice = MakeButton("btPresetNice", "nice", this);
    connect(btPresetNice, &QPushButton::clicked, this,
            [this] { logic_.ApplyPreset(PresetNice()); });
    btPresetGhost = MakeButton("btPresetGhost", "&ghost", this);
    connect(btPresetGhost, &QPushButton::clicked, this, [this] { logic_.btPresetGhostClick(); });
    Button2 = MakeButton("Button2", "minimal", this);
    connect(Button2, &QPushButton::clicked, this, [this] { logic_.ApplyPreset(PresetMinimal()); });
    column->addLayout(pair(btPresetDefault, btPresetNice));
    column->addSpacing(4);
    column->addLayout(pair(btPresetGhost, Button2));
    column->addStretch(1);
    return column;
}

QLayout* TFormOptions::CreateTotalPanels() {
    auto* panels = new QVBoxLayout;
    panels->setSpacing(0);
    const auto panel = [this, panels](const char* initial) {
        auto* label = new QLabel(QString::fromLatin1(initial), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        panels->addWidget(label);
        return label;
    };
    lbWindowsSession = panel("WindowsSession:");
    lbTotal = panel("Total:");
    lbSession = panel("MonitoredSession:");
    auto* sessionLine = new QHBoxLayout(lbSession);
    sessionLine->setContentsMargins(2, 0, 0, 0);
    Button10 = new QPushButton(QStringLiteral("clear"), lbSession);
    Button10->setObjectName(QStringLiteral("Button10"));
    sessionLine->addWidget(Button10);
    sessionLine->addStretch(1);
    lbSession->setMinimumHeight(Button10->sizeHint().height());
    connect(Button10, &QPushButton::clicked, this, [this] { Button10Click(); });
    return panels;
}

QWidget* TFormOptions::Make(std::string_view name, QWidget* parent) {
    const TControlRow* row = FindControl(name);
    QWidget* widget = nullptr;
    const std::string key(name);
    const auto changed = [this, key] { logic_.ControlChanged(key); };
    switch (row->kind) {
    case TControlKind::Swatch: {
        auto* swatch = new TColourSwatch(parent);
        connect(swatch, &TColourSwatch::clicked, this, [this, key] { GetColor(key); });
        widget = swatch;
        break;
    }
    case TControlKind::Check:
    case TControlKind::Triple: {
        auto* box =
            row->kind == TControlKind::Triple ? new TTripleStateBox(parent) : new QCheckBox(parent);
        box->setTristate(row->kind == TControlKind::Triple);
        box->setText(QText(row->caption));
        connect(box, &QCheckBox::stateChanged, this, changed);
        widget = box;
        break;
    }
    case TControlKind::Radio: {
        auto* radio = new QRadioButton(QText(row->caption), parent);
        connect(radio, &QRadioButton::toggled, this, [changed](bool on) {
            if (on) {
                changed();
            }
        });
        widget = radio;
        break;
    }
    case TControlKind::Number: {
        auto* box = new TNumberBox(parent);
        box->setRange(row->low, row->high);
        box->setSingleStep(row->step);
        connect(box, &QSpinBox::valueChanged, this, changed);
        widget = box;
        break;
    }
    case TControlKind::List: {
        auto* list = new QComboBox(parent);
        for (const auto entry : row->entries) {
            list->addItem(QText(entry));
        }
        list->setCurrentIndex(-1);
        connect(list, &QComboBox::currentIndexChanged, this, changed);
        widget = list;
        break;
    }
    case TControlKind::Text: {
        auto* edit = new QLineEdit(parent);
        connect(edit, &QLineEdit::textChanged, this, changed);
        widget = edit;
        break;
    }
    case TControlKind::Track: {
        auto* bar = new TTrackBar(parent);
        bar->setRange(row->low, row->high);
        bar->setPageStep(row->step);
        bar->setTickInterval(row->step);
        bar->setTickPosition(QSlider::TicksAbove);
        connect(bar, &QSlider::valueChanged, this, changed);
        widget = bar;
        break;
    }
    case TControlKind::FontButton: {
        auto* button = new QPushButton(parent);
        connect(button, &QPushButton::clicked, this, &TFormOptions::FontNameClick);
        widget = button;
        break;
    }
    }
    widget->setObjectName(QText(name));
    controls_[key] = widget;
    return widget;
}

QLabel* TFormOptions::MakeLabel(const char* name, const char* caption, QWidget* parent,
                                QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    if (buddy != nullptr) {
        label->setBuddy(buddy);
    }
    controls_[name] = label;
    return label;
}

QPushButton* TFormOptions::MakeButton(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    if (std::string_view(caption).size() == 1) {
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 4);
    }
    controls_[name] = button;
    return button;
}

void TFormOptions::FormCreate() {
    GetAdapters();
    SelectStoredAdapter();
    AdapterChange();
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
    const int stored = monitor_.Settings().AdapterItemIndex;
    Adapter->setCurrentIndex(stored >= 0 && stored < Adapter->count() ? stored : 0);
}

int TFormOptions::SelectedAdapter() const {
    return Adapter->currentIndex();
}

void TFormOptions::GetAdapters() {
    monitor_.Trace("GetAdapters");
    brennix::GetAdapters(catalogue_, monitor_.Interfaces(), monitor_.ScreenPixelWidth());
    for (auto i = static_cast<std::size_t>(Adapter->count()); i < catalogue_.Texts.size(); ++i) {
        Adapter->addItem(QText(catalogue_.Texts[i]));
    }
}

std::string TFormOptions::GetIPAddress(int index) {
    return brennix::GetIPAddress(monitor_.Interfaces(), index);
}

void TFormOptions::UpdateAdapterInfo() {
    lbIPAddress->setText(QStringLiteral("---"));
    lbMACAddress->setText(QStringLiteral("---"));
    const int selected = Adapter->currentIndex();
    if (selected < 0 || static_cast<std::size_t>(selected) >= catalogue_.Entries.size()) {
        return;
    }
    const TIfObj& entry = *catalogue_.Entries[static_cast<std::size_t>(selected)];
    lbIPAddress->setText(QText(entry.IP));
    lbMACAddress->setText(QText(entry.Mac));
}

void TFormOptions::AdapterChange() {
    monitor_.SetSamplingEnabled(false);
    monitor_.Settings().AdapterItemIndex = Adapter->currentIndex();
    UpdateAdapterInfo();
    monitor_.SetSamplingEnabled(true);
    const int selected = Adapter->currentIndex();
    if (selected >= 0 && static_cast<std::size_t>(selected) < catalogue_.Entries.size()) {
        Adapter->setToolTip(
            QText(brennix::AdapterHint(*catalogue_.Entries[static_cast<std::size_t>(selected)])));
    }
    monitor_.Trace("AdapterChange");
    if (monitor_.CurrentSpeedCounter() > 0) {
        monitor_.RedrawGraph();
    }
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
    QFont current(FontName->font().family(), Value("FontSize"));
    current.setBold(State("cbBold") == TCheckState::Checked);
    QFontDialog dialog(current, this);
    dialog.setObjectName(QStringLiteral("FontDlg"));
    dialog.setOption(QFontDialog::ScalableFonts);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QFont chosen = dialog.selectedFont();
    logic_.FontChosen(chosen.family().toStdString(), chosen.pointSize(), chosen.bold());
}

void TFormOptions::Label19Click() {
    QDesktopServices::openUrl(QUrl(Label19->text()));
}

QWidget* TFormOptions::Control(std::string_view name) const {
    const auto found = controls_.find(name);
    return found == controls_.end() ? nullptr : found->second;
}

TCheckState TFormOptions::State(std::string_view name) const {
    if (auto* box = qobject_cast<QCheckBox*>(Control(name))) {
        return FromQt(box->checkState());
    }
    if (auto* radio = qobject_cast<QRadioButton*>(Control(name))) {
        return radio->isChecked() ? TCheckState::Checked : TCheckState::Unchecked;
    }
    return TCheckState::Unchecked;
}

void TFormOptions::SetState(std::string_view name, TCheckState state) {
    if (auto* box = qobject_cast<QCheckBox*>(Control(name))) {
        box->setCheckState(ToQt(state));
    } else if (auto* radio = qobject_cast<QRadioButton*>(Control(name))) {
        radio->setChecked(state == TCheckState::Checked);
    }
}

int TFormOptions::Value(std::string_view name) const {
    if (auto* box = qobject_cast<QSpinBox*>(Control(name))) {
        return box->value();
    }
    if (auto* bar = qobject_cast<QSlider*>(Control(name))) {
        return bar->value();
    }
    return 0;
}

void TFormOptions::SetValue(std::string_view name, int value) {
    if (auto* box = qobject_cast<QSpinBox*>(Control(name))) {
        box->setValue(value);
    } else if (auto* bar = qobject_cast<QSlider*>(Control(name))) {
        bar->setValue(value);
    }
}

std::string TFormOptions::Text(std::string_view name) const {
    QWidget* control = Control(name);
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        return list->currentIndex() < 0 ? std::string() : list->currentText().toStdString();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        return edit->text().toStdString();
    }
    if (control == FontName && control != nullptr) {
        return FontName->font().family().toStdString();
    }
    return {};
}

void TFormOptions::SetText(std::string_view name, std::string_view text) {
    QWidget* control = Control(name);
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        const int index = list->findText(QText(text), Qt::MatchExactly);
        if (index >= 0) {
            list->setCurrentIndex(index);
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        if (edit->text() != QText(text)) {
            edit->setText(QText(text));
        }
    } else if (control == FontName && control != nullptr) {
        QFont own = font();
        own.setFamily(QText(text));
        own.setBold(false); // not the bold of the group's title
        FontName->setFont(own);
    }
}

TColor TFormOptions::Colour(std::string_view name) const {
    if (auto* swatch = qobject_cast<TColourSwatch*>(Control(name))) {
        return swatch->Colour();
    }
    return 0;
}

void TFormOptions::SetColour(std::string_view name, TColor colour) {
    if (auto* swatch = qobject_cast<TColourSwatch*>(Control(name))) {
        swatch->SetColour(colour);
    }
}

bool TFormOptions::Enabled(std::string_view name) const {
    QWidget* control = Control(name);
    return control != nullptr && control->isEnabled();
}

void TFormOptions::SetEnabled(std::string_view name, bool enabled) {
    if (QWidget* control = Control(name)) {
        control->setEnabled(enabled);
    }
}

std::string TFormOptions::Caption(std::string_view name) const {
    QWidget* control = Control(name);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        return button->text().toStdString();
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        return label->text().toStdString();
    }
    return {};
}

void TFormOptions::SetCaption(std::string_view name, std::string_view caption) {
    QWidget* control = Control(name);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(QText(caption));
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(QText(caption));
    }
}

void TFormOptions::SetSelectionRange(std::string_view name, int low, int high) {
    if (auto* bar = qobject_cast<TTrackBar*>(Control(name))) {
        bar->SetSelection(low, high);
    }
}

void TFormOptions::TakeFocus() {
    activateWindow();
}

void TFormOptions::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        if (!centred_) {
            centred_ = true;
            const QRect desktop = screen()->virtualGeometry();
            QRect frame = frameGeometry();
            frame.moveCenter(desktop.center());
            move(frame.topLeft());
        }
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
