// The options window's controls and their arrangement: the groups, their order and the
// captions, built with layouts so that nothing is clipped whatever the font and scale.
#include "options/OptionsLayout.h"
#include "options/qt/OptionWidgets.h"
#include "options/qt/TFormOptions.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brennix {

namespace {

// Builds the options window's widgets, arranges them in nested layouts and connects them to the
// presenter. The Create methods each produce one region and return it for the caller to place.
// Inside them Make builds a control from its table row, while MakeLabel, MakeButton and MakeGroup
// take captions from the table of placed controls; all four finish in Register, which makes the
// widget reachable by name. Order matters: a label's buddy must exist before the label, and
// BoldTitle runs after a group's widgets are made. Creation order also gives the default Tab
// order.
QLineEdit* AddressBox(std::string_view name, QWidget* parent, int width) {
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setMinimumWidth(width);
    box->setText(QText(FindPlace(name)->caption));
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
    // Direct children are enough, since widgets further down inherit from them. A child added
    // after this call would take over the bold font, which is why the groups call BoldTitle last.
    for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->setFont(plain);
    }
}

} // namespace
QLayout* TFormOptions::CreateTopLine() {
    auto* line = new QHBoxLayout;
    lVersionInfo = new QLabel(this);
    Register("lVersionInfo", lVersionInfo);
    // Label19 and this label are made without MakeLabel, so they take no caption from the table
    // and start without text.
    lVersionInfo->setAlignment(Qt::AlignCenter);
    lVersionInfo->setForegroundRole(QPalette::Dark);
    Label19 = new TLinkLabel(QString(), this);
    Register("Label19", Label19);
    Label19->setForegroundRole(QPalette::Dark);
    connect(Label19, &TLinkLabel::clicked, this, [this] { presenter_.HomePageClicked(); });
    // Equal stretches at both ends keep the two labels together in the middle of the line.
    line->addStretch(1);
    line->addWidget(lVersionInfo);
    line->addSpacing(16);
    line->addWidget(Label19);
    line->addStretch(1);
    return line;
}

QGroupBox* TFormOptions::CreateInterfaceGroup() {
    GroupInterface = MakeGroup("GroupInterface");
    auto* grid = new QGridLayout(GroupInterface);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);

    Adapter = new QComboBox(GroupInterface);
    Adapter->setMaxVisibleItems(20);
    Adapter->setMinimumContentsLength(40);
    // Fixes the width hint at about 40 characters, so a long adapter name in the list does not
    // widen the whole window.
    Adapter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // activated fires only for a choice by the user, not for setCurrentIndex, so filling the list
    // or selecting an entry from code does not start an adapter change.
    connect(Adapter, &QComboBox::activated, this, [this](int) { presenter_.AdapterChange(); });
    Register("Adapter", Adapter);
    Button3 = MakeButton("Button3", GroupInterface);

    UpdateInterval = static_cast<QComboBox*>(Make("UpdateInterval", GroupInterface));
    Label8 = MakeLabel("Label8", GroupInterface);
    // AddressBox reads the caption without a null check, so each name passed to it must have an
    // entry in the table of placed controls.
    lbIPAddress = AddressBox("lbIPAddress", GroupInterface, 80);
    Label10 = MakeLabel("Label10", GroupInterface);
    lbMACAddress = AddressBox("lbMACAddress", GroupInterface, 90);
    Label14 = MakeLabel("Label14", GroupInterface);
    lblExtIP = AddressBox("lblExtIP", GroupInterface, 80);
    // AddressBox is a free function and cannot reach controls_, so its boxes are registered here.
    Register("lbIPAddress", lbIPAddress);
    Register("lbMACAddress", lbMACAddress);
    Register("lblExtIP", lblExtIP);
    Button9 = MakeButton("Button9", GroupInterface);

    auto* addresses = new QHBoxLayout;
    addresses->setSpacing(4);
    addresses->addWidget(UpdateInterval);
    for (QWidget* w : {static_cast<QWidget*>(Label8), static_cast<QWidget*>(lbIPAddress),
                       static_cast<QWidget*>(Label10), static_cast<QWidget*>(lbMACAddress),
                       static_cast<QWidget*>(Label14), static_cast<QWidget*>(lblExtIP)}) {
        // Labels get no share of spare width. The three boxes have weights 4, 5 and 4, 13 in all,
        // so the MAC box aims at 5/13 of the stretching width, about 38 percent, as far as the
        // minimum widths allow.
        addresses->addWidget(w, w == lbMACAddress ? 5 : (qobject_cast<QLineEdit*>(w) ? 4 : 0));
    }
    grid->addWidget(Adapter, 0, 0);
    grid->addWidget(Button3, 0, 1);
    grid->addLayout(addresses, 1, 0);
    grid->addWidget(Button9, 1, 1);
    BoldTitle(GroupInterface);
    return GroupInterface;
}

// The grid has six columns: swatch and box at 0 and 1, a gap at 2, the right-hand box across 3 and
// 4, and its swatch at 5. The paired rows come first and one nested block with its own two columns
// fills the row beneath.
QGroupBox* TFormOptions::CreateLayoutGroup() {
    auto* group = MakeGroup("GroupLayout");
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    // The gap column takes the spare width and pushes the two halves to the group's edges.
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
        // A null name leaves its cell empty; the third row keeps a right swatch without a box, and
        // the last row has neither.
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
    auto* combined = MakeLabel("Label4", group);
    // Label4 fills the place left by the missing right box of the PanelBG row. The row numbers 2
    // here and 5 for Label12 follow the order of pairs, so inserting or moving an entry there
    // means adjusting them.
    grid->addWidget(combined, 2, 3, 1, 2, Qt::AlignRight);
    grid->addWidget(MakeLabel("Label12", group), 5, 2, 1, 3);

    // Below, two columns side by side: boxes on the left, captions with their number boxes
    // and lists on the right. Rows of different heights need not line up, which keeps the
    // group as low as its taller column. They are made row by row, so Tab goes from a box to
    // the field beside it and on down.
    const struct {
        const char* box;
        const char* label;
        const char* field;
    } rows[] = {
        {"cbfancy", "Label9", "PixelWidth"},          {"cbValuesInColor", "Label5", "LevelWidth"},
        {"filledgraph", "Label7", "AverageDistance"}, {"cbAverage", "Label1", "GridUnit"},
        {"cbScaleEqually", nullptr, nullptr},
    };
    auto* boxes = new QVBoxLayout;
    boxes->setSpacing(0);
    auto* numbers = new QGridLayout;
    numbers->setHorizontalSpacing(4);
    numbers->setVerticalSpacing(1);
    int line = 0;
    for (const auto& r : rows) {
        boxes->addWidget(Make(r.box, group));
        if (r.field != nullptr) {
            QWidget* field = Make(r.field, group);
            // The field is made first because it is passed as the label's buddy, to which the
            // label's shortcut key moves the focus.
            QLabel* label = MakeLabel(r.label, group, field);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            numbers->addWidget(label, line, 0);
            numbers->addWidget(field, line, 1);
            // Advances only for rows with a field, so the number column has no hole: five boxes on
            // the left, four fields on the right.
            ++line;
        }
    }
    boxes->addStretch(1);
    // After the loop line is 4, an empty row that takes the spare height and keeps the fields at
    // the top, as the stretch does for the boxes.
    numbers->setRowStretch(line, 1);
    auto* lower = new QHBoxLayout;
    lower->setSpacing(8);
    lower->addLayout(boxes);
    lower->addStretch(1);
    lower->addLayout(numbers);
    // row is 6 after the six pairs, so the block lands directly beneath them and spans all six
    // columns.
    grid->addLayout(lower, row, 0, 1, 6);
    BoldTitle(group);
    return group;
}

QGroupBox* TFormOptions::CreateWindowGroup() {
    auto* group = MakeGroup("GroupWindow");
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(0);
    // The two null cells, third column of the second and third rows, are kept free for Label11 and
    // the linkedwindow control, placed there below with a span of two rows.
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
    auto* force = MakeLabel("Label11", group);
    force->setWordWrap(true);
    auto* linked = new QVBoxLayout;
    linked->setSpacing(0);
    linked->addWidget(force);
    linked->addWidget(Make("linkedwindow", group));
    grid->addLayout(linked, 1, 2, 2, 1);

    // The caption and the percentage on the track bar's left, in one line.
    tpCount = static_cast<TTrackBar*>(Make("tpCount", group));
    auto* transparency = new QHBoxLayout;
    transparency->setSpacing(6);
    transparency->addWidget(MakeLabel("Label2", group, tpCount));
    lbTpCount = MakeLabel("lbTpCount", group);
    // Reserves room for the widest percentage, so the track bar does not shift when the text grows
    // from 5% to 100%.
    lbTpCount->setMinimumWidth(lbTpCount->fontMetrics().horizontalAdvance(QStringLiteral("100%")));
    transparency->addWidget(lbTpCount);
    transparency->addWidget(tpCount, 1);
    grid->addLayout(transparency, 3, 0, 1, 3);
    BoldTitle(group);
    return group;
}

QLayout* TFormOptions::CreateRightColumn() {
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    Button1 = MakeButton("Button1", this);
    // MakeButton turns autoDefault off, so a focused button does not take over the Enter key from
    // this one.
    Button1->setDefault(true);
    Button5 = MakeButton("Button5", this);
    Button4 = MakeButton("Button4", this);
    btHistory = MakeButton("btHistory", this);
    column->addSpacing(6);
    column->addWidget(Button1);
    column->addWidget(Button5);
    column->addWidget(Button4);
    column->addWidget(btHistory);

    auto* mode = MakeGroup("GroupDrawMode");
    auto* modes = new QVBoxLayout(mode);
    modes->setContentsMargins(6, 2, 6, 2);
    modes->setSpacing(0);
    // The order here is the order on screen, with mode1 first. Qt radio buttons exclude one
    // another through a shared parent, so these belong in one group box.
    for (const char* name : {"mode1", "mode0", "mode2"}) {
        modes->addWidget(Make(name, mode));
    }
    BoldTitle(mode);
    column->addWidget(mode);

    auto* font = MakeGroup("GroupFont");
    auto* fonts = new QGridLayout(font);
    fonts->setContentsMargins(6, 2, 6, 2);
    fonts->setSpacing(2);
    // The pointer is kept because Text and SetText recognise the font button by comparing with it.
    // The cast needs the table row to be of a button kind.
    FontName = static_cast<QPushButton*>(Make("FontName", font));
    fonts->addWidget(FontName, 0, 0, 1, 2);
    fonts->addWidget(Make("cbBold", font), 1, 0);
    fonts->addWidget(Make("FontSize", font), 1, 1);
    BoldTitle(font);
    column->addWidget(font);

    // These headings are children of the window and not of a group box, so BoldTitle does not
    // reach them and the bold is set on each label itself.
    const auto boldLabel = [this](const char* name) {
        QLabel* label = MakeLabel(name, this);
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
    column->addWidget(boldLabel("Label3"));
    Button6 = MakeButton("Button6", this);
    Button7 = MakeButton("Button7", this);
    column->addLayout(pair(Button6, Button7));
    column->addSpacing(4);
    column->addWidget(boldLabel("Label13"));
    btPresetDefault = MakeButton("btPresetDefault", this);
    btPresetNice = MakeButton("btPresetNice", this);
    btPresetGhost = MakeButton("btPresetGhost", this);
    Button2 = MakeButton("Button2", this);
    column->addLayout(pair(btPresetDefault, btPresetNice));
    column->addSpacing(4);
    column->addLayout(pair(btPresetGhost, Button2));
    // Takes the height left over, so the column stays packed at the top.
    column->addStretch(1);
    return column;
}

QLayout* TFormOptions::CreateTotalPanels() {
    auto* panels = new QVBoxLayout;
    panels->setSpacing(0);
    const auto panel = [this, panels](const char* name) {
        auto* label = MakeLabel(name, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        panels->addWidget(label);
        return label;
    };
    lbWindowsSession = panel("lbWindowsSession");
    lbTotal = panel("lbTotal");
    lbSession = panel("lbSession");
    // Button10 sits inside the label at its left edge, while the label's own text is aligned to
    // the right.
    auto* sessionLine = new QHBoxLayout(lbSession);
    sessionLine->setContentsMargins(2, 0, 0, 0);
    Button10 = MakeButton("Button10", lbSession);
    sessionLine->addWidget(Button10);
    sessionLine->addStretch(1);
    // A QLabel computes its size from its text and not from a layout placed in it. Without this
    // minimum the row could be lower than the button and cut it off.
    lbSession->setMinimumHeight(Button10->sizeHint().height());
    return panels;
}

// Creates the widget that the control table prescribes for the name and connects its change
// signal. The name must have a row there, because row->kind is read without a check. In each case
// the set-up comes before the connection, so initial values do not reach the presenter as changes.
QWidget* TFormOptions::Make(std::string_view name, QWidget* parent) {
    const TControlRow* row = FindControl(name);
    QWidget* widget = nullptr;
    // The handlers run long after this call, so they capture an owned copy of the name; the view
    // passed in may no longer be valid then.
    const std::string key(name);
    const auto changed = [this, key] { presenter_.ControlChanged(key); };
    switch (row->kind) {
    case TControlKind::Swatch: {
        auto* swatch = new TColourSwatch(parent);
        // A click on a swatch opens the colour choice through GetColor and is not itself reported
        // as a change.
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
        // Choosing a radio button toggles two of them, the old one off and the new one on. Only
        // the one turned on reports, which gives one change per choice.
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
        // A new box holds 0, so a range starting at 1 would move it to 1 and emit valueChanged;
        // nothing is connected yet, so that stays unnoticed.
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
        // Qt selects the first entry when it is added to an empty list. Going back to -1 shows
        // that nothing has been chosen yet, and the connection that follows misses both steps.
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
        // One step gives both the page jump and the distance of the marks: a range of 0 to 100
        // with a step of 10 would show 11 marks.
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
    Register(name, widget);
    return widget;
}

// Gives the widget its object name and hint and enters it for lookup by name. The map holds plain
// pointers and owns nothing; the widgets belong to their Qt parents. Registering a name again
// replaces the earlier entry.
void TFormOptions::Register(std::string_view name, QWidget* widget) {
    widget->setObjectName(QText(name));
    if (const TPlacedControl* place = FindPlace(name); place != nullptr && !place->hint.empty()) {
        widget->setToolTip(QText(place->hint));
    }
    controls_[std::string(name)] = widget;
}

QString TFormOptions::PlacedCaption(std::string_view name) {
    const TPlacedControl* place = FindPlace(name);
    // A name without a place gives an empty caption, so such a widget can still be created.
    return place != nullptr ? QText(place->caption) : QString();
}

QGroupBox* TFormOptions::MakeGroup(std::string_view name) {
    auto* group = new QGroupBox(PlacedCaption(name), this);
    Register(name, group);
    return group;
}

QLabel* TFormOptions::MakeLabel(std::string_view name, QWidget* parent, QWidget* buddy) {
    auto* label = new QLabel(PlacedCaption(name), parent);
    if (buddy != nullptr) {
        label->setBuddy(buddy);
    }
    Register(name, label);
    return label;
}

QPushButton* TFormOptions::MakeButton(std::string_view name, QWidget* parent) {
    const QString caption = PlacedCaption(name);
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    // A caption of one character would otherwise get the style's usual button width. The button is
    // as wide as two capital Ms plus 4 pixels: if MM measures 22, it becomes 26.
    if (caption.size() == 1) {
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 4);
    }
    // Copied for the same reason as in Make: the click comes after the view may have ended.
    const std::string key(name);
    connect(button, &QPushButton::clicked, this, [this, key] { presenter_.ButtonClicked(key); });
    Register(name, button);
    return button;
}

} // namespace brennix
