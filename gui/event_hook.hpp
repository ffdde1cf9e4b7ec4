// Lets a plain object see the events of a widget it does not own: the window's close, drags
// and drops.
#pragma once

#include <QObject>
#include <functional>

namespace corvantis {

class EventHook : public QObject {
  public:
    // Installs itself on `target`, which owns it from then on. `handle` returns true for an
    // event it has dealt with, which then goes no further.
    EventHook(QObject* target, std::function<bool(QEvent*)> handle);
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<bool(QEvent*)> handle_;
};

}  // namespace corvantis
