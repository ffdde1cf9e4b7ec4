/*
 * Forwards a QObject's events to a callback through Qt's event filter mechanism.
 */
#include "gui/event_hook.hpp"

namespace corvantis {

EventHook::EventHook(QObject* target, std::function<bool(QEvent*)> handle)
    : QObject(target), handle_(std::move(handle)) {
    target->installEventFilter(this);
}

bool EventHook::eventFilter(QObject* watched, QEvent* event) {
    // An event the callback declines takes its normal course.
    if (watched == parent() && handle_(event)) return true;
    return QObject::eventFilter(watched, event);
}

}  // namespace corvantis
