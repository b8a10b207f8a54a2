#pragma once

#include <QFont>
#include <QString>
#include <string>
#include <string_view>

namespace brennix {

// A family name without the " [foundry]" the font database adds to it where more than one
// foundry makes a family of that name ("Nimbus Roman [UKWN]" is "Nimbus Roman").
std::string WithoutFoundry(std::string_view family);

// The font the font dialog opens on for the stored face, size and weight: the face the
// labels are drawn with (the one standing in for a face that is not installed), named with
// the foundry whose faces have that weight, in that weight's own style.
QFont FontDialogStart(const QString& face, int pointSize, bool bold);

// The face name to store for the dialog's choice.
std::string StoredFaceName(const QFont& chosen);

} // namespace brennix
