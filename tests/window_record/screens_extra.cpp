#include "window_record/screens.hpp"

namespace corvantis {

std::vector<Screen> extra_screens() {
    // The settings dialog (Settings > Rates and certificates...) adds one entry per tab here,
    // and one for its certificate import, each opening the dialog on that page and returning it.
    return {};
}

}  // namespace corvantis
