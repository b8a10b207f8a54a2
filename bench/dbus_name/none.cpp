// The floor: the same program without any D-Bus library.
#include "common.h"

int main() {
    ReportAndWait("none");
}
