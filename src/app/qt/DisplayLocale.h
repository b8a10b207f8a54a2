#pragma once

#include <memory>

class QCoreApplication;
class QObject;

namespace brennix {

// Hands the decimal separator of the user's locale to the quantity texts now and again
// whenever a locale change reaches the application or any of its widgets, until the
// returned object is destroyed.
std::unique_ptr<QObject> FollowLocaleDecimalPoint(QCoreApplication& app);

} // namespace brennix
