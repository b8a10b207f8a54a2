// The font dialog of the options window opens on the stored face, size and weight, and what
// it returns is stored as the face's family name, on the system's own fonts.
#include "options/qt/FontChoice.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QStringList>
#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace brennix;

namespace {

TEST(FontChoice, TheFoundryIsNoPartOfTheName) {
    const struct {
        const char* family;
        const char* stored;
    } cases[] = {
        {"Nimbus Roman [UKWN]", "Nimbus Roman"},
        {"Nimbus Roman [urw]", "Nimbus Roman"},
        {"DejaVu Sans", "DejaVu Sans"},
        {"Tahoma", "Tahoma"},
        {"Odd [name] Sans", "Odd [name] Sans"},
        {"[urw]", "[urw]"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithoutFoundry(c.family), c.stored) << c.family;
        EXPECT_EQ(StoredFaceName(QFont(QString::fromUtf8(c.family))), c.stored) << c.family;
    }
}

// Whether the face (under any foundry) has a bold style that is not italic.
bool HasBold(const std::string& face) {
    for (const QString& entry : QFontDatabase::families()) {
        if (WithoutFoundry(entry.toStdString()) != face) {
            continue;
        }
        for (const QString& style : QFontDatabase::styles(entry)) {
            if (QFontDatabase::bold(entry, style) && !QFontDatabase::italic(entry, style)) {
                return true;
            }
        }
    }
    return false;
}

// The faces to open the dialog on: one the test's fonts always have, one no Linux system
// has (the default "Tahoma": the dialog opens on the face drawn in its stead), and every
// face the font database lists under more than one foundry.
std::set<std::string> Faces() {
    std::set<std::string> faces{"DejaVu Sans", "Tahoma"};
    for (const QString& entry : QFontDatabase::families()) {
        const std::string name = entry.toStdString();
        if (WithoutFoundry(name) != name && QFontDatabase::isSmoothlyScalable(entry)) {
            faces.insert(WithoutFoundry(name));
        }
    }
    return faces;
}

TEST(FontChoice, TheDialogOpensOnTheStoredFaceSizeAndWeight) {
    for (const std::string& face : Faces()) {
        const QString name = QString::fromStdString(face);
        const std::string drawn = WithoutFoundry(QFontInfo(QFont(name, 14)).family().toStdString());
        if (!HasBold(drawn)) {
            continue;
        }
        for (const bool bold : {true, false}) {
            QFontDialog dialog(FontDialogStart(name, 14, bold));
            dialog.setOption(QFontDialog::ScalableFonts);
            const QFont shown = dialog.currentFont();
            EXPECT_EQ(shown.bold(), bold) << face << (bold ? " bold" : " regular");
            EXPECT_FALSE(shown.italic()) << face;
            EXPECT_EQ(shown.pointSize(), 14) << face;
            EXPECT_EQ(StoredFaceName(shown), drawn) << face;
        }
    }
}

} // namespace
