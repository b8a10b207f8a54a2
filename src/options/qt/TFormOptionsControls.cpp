// The options window's controls reached by name, for the logic that works on them.
#include "options/qt/OptionWidgets.h"
#include "options/qt/TFormOptions.h"

#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QUrl>

namespace brennix {

// Reaches the options window's widgets by name and works on them through Qt's types. Control looks
// the name up in controls_, which Register fills while the window is built, so a lookup made
// before that finds nothing. An accessor then picks its behaviour with qobject_cast, which passes
// null through. An unknown name and a control of an unsuitable kind therefore end alike: getters
// return a neutral value and setters do nothing. Setters that alter a value let Qt's change
// signals run, so the connections made in Make report it to the presenter.
QWidget* TFormOptions::Control(std::string_view name) const {
    const auto found = controls_.find(name);
    return found == controls_.end() ? nullptr : found->second;
}

TCheckState TFormOptions::State(std::string_view name) const {
    if (auto* box = qobject_cast<QCheckBox*>(Control(name))) {
        return FromQt(box->checkState());
    }
    // A radio button has no third state, so this yields Checked or Unchecked and never Greyed.
    if (auto* radio = qobject_cast<QRadioButton*>(Control(name))) {
        return radio->isChecked() ? TCheckState::Checked : TCheckState::Unchecked;
    }
    return TCheckState::Unchecked;
}

void TFormOptions::SetState(std::string_view name, TCheckState state) {
    if (auto* box = qobject_cast<QCheckBox*>(Control(name))) {
        box->setCheckState(ToQt(state));
    } else if (auto* radio = qobject_cast<QRadioButton*>(Control(name))) {
        // Greyed counts as unchecked here. Qt refuses to uncheck the chosen button of an
        // auto-exclusive group, so a choice is moved by checking another button.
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
    // Zero also stands for an unknown name or a control without a number, so a caller cannot tell
    // these from a real 0.
    return 0;
}

void TFormOptions::SetValue(std::string_view name, int value) {
    if (auto* box = qobject_cast<QSpinBox*>(Control(name))) {
        // Qt limits the value to the range set in Make and emits valueChanged only if the number
        // differs, so setting the same value again is silent.
        box->setValue(value);
    } else if (auto* bar = qobject_cast<QSlider*>(Control(name))) {
        bar->setValue(value);
    }
}

std::string TFormOptions::Text(std::string_view name) const {
    QWidget* control = Control(name);
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        // Index -1 means that nothing is chosen, which reads as empty text.
        return list->currentIndex() < 0 ? std::string() : list->currentText().toStdString();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        return edit->text().toStdString();
    }
    // The font button's value is the family of its own font, not its caption. The null check
    // matters because an unknown name and a FontName not yet created would both be null and
    // compare equal.
    if (control == FontName && control != nullptr) {
        return FontName->font().family().toStdString();
    }
    return {};
}

void TFormOptions::SetText(std::string_view name, std::string_view text) {
    QWidget* control = Control(name);
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        const int index = list->findText(QText(text), Qt::MatchExactly);
        // findText gives -1 for a text that is not in the list; the present selection then stays.
        if (index >= 0) {
            list->setCurrentIndex(index);
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // setText moves the cursor to the end and clears the undo history, so equal text is left
        // alone. Otherwise writing back what the user is typing would disturb the edit.
        if (edit->text() != QText(text)) {
            edit->setText(QText(text));
        }
    } else if (control == FontName && control != nullptr) {
        // Starts from the window's font so that only the family differs and the button keeps the
        // window's text size. No change signal is connected for this, so the presenter is not told
        // from here.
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
    // isEnabled is also false while a parent is disabled, whatever was last set on the control
    // itself.
    return control != nullptr && control->isEnabled();
}

void TFormOptions::SetEnabled(std::string_view name, bool enabled) {
    if (QWidget* control = Control(name)) {
        control->setEnabled(enabled);
    }
}

std::string TFormOptions::Caption(std::string_view name) const {
    QWidget* control = Control(name);
    // QAbstractButton covers check boxes, radio buttons and push buttons in one test.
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

int TFormOptions::EntryCount(std::string_view name) const {
    auto* list = qobject_cast<QComboBox*>(Control(name));
    return list != nullptr ? list->count() : 0;
}

void TFormOptions::AddEntry(std::string_view name, std::string_view text) {
    if (auto* list = qobject_cast<QComboBox*>(Control(name))) {
        list->addItem(QText(text));
    }
}

int TFormOptions::SelectedIndex(std::string_view name) const {
    auto* list = qobject_cast<QComboBox*>(Control(name));
    // -1 means either no selection or no such list.
    return list != nullptr ? list->currentIndex() : -1;
}

void TFormOptions::SelectIndex(std::string_view name, int index) {
    if (auto* list = qobject_cast<QComboBox*>(Control(name))) {
        // Emits currentIndexChanged, which the lists built by Make report as a change. Adapter
        // listens to activated instead, so selecting an entry here does not run AdapterChange.
        list->setCurrentIndex(index);
    }
}

void TFormOptions::SetHint(std::string_view name, std::string_view hint) {
    if (QWidget* control = Control(name)) {
        control->setToolTip(QText(hint));
    }
}

void TFormOptions::SetVisible(std::string_view name, bool visible) {
    if (QWidget* control = Control(name)) {
        control->setVisible(visible);
    }
}

void TFormOptions::TakeFocus() {
    activateWindow();
}

namespace {

WindowBounds BoundsOf(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

} // namespace

WindowBounds TFormOptions::FrameBounds() const {
    return BoundsOf(frameGeometry());
}

WindowBounds TFormOptions::WorkArea() const {
    // screenAt returns null when the centre of the frame lies outside every screen, for instance
    // after dragging the window far off an edge. The screen Qt associates with the window is used
    // then.
    const QScreen* on = QGuiApplication::screenAt(frameGeometry().center());
    return BoundsOf((on != nullptr ? on : screen())->availableGeometry());
}

WindowBounds TFormOptions::DesktopBounds() const {
    return BoundsOf(screen()->virtualGeometry());
}

void TFormOptions::SetBusy(bool busy) {
    if (busy) {
        // The cursor is set on this window and is not stacked, so one SetBusy(false) ends any
        // number of SetBusy(true) calls.
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
    }
}

void TFormOptions::OpenAddress(std::string_view address) {
    QDesktopServices::openUrl(QUrl(QText(address)));
}

void TFormOptions::ShowMessage(std::string_view title, std::string_view text) {
    auto* box =
        new QMessageBox(QMessageBox::Critical, QText(title), QText(text), QMessageBox::Ok, this);
    // The text may carry what a server sent.
    box->setTextFormat(Qt::PlainText);
    // open() returns at once and the box outlives this function, so it lives on the heap and
    // deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

TColor TFormOptions::SystemColour(TSystemColour which) const {
    // Any value other than ButtonFace gets the window background.
    return FromQColor(
        palette().color(which == TSystemColour::ButtonFace ? QPalette::Button : QPalette::Window));
}

void TFormOptions::SetCustomColours(const TCustomColours& colours) {
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // An empty slot leaves the dialog's own colour at that index. The custom colours are
        // static in QColorDialog, so they hold for every colour dialog of the program.
        if (colours[i]) {
            QColorDialog::setCustomColor(static_cast<int>(i), ToQColor(*colours[i]));
        }
    }
}

} // namespace brennix
