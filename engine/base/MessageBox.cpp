/*
 * Traces each message box as an alert, then hands it to the presenter the host installed, if there
 * is one; a null text or title counts as empty.
 */
#include "engine/base/MessageBox.h"

#include <utility>

#include "engine/base/Trace.h"

namespace engine {
namespace {

MessageBoxPresenter& presenter() {
    static MessageBoxPresenter installed;
    return installed;
}

}  // namespace

void messageBox(const char* text, const char* title) {
    const std::string body = text ? text : "";
    const std::string heading = title ? title : "";
    trace("alert", heading + " | " + body);
    if (presenter())
        presenter()(body, heading);
}

void setMessageBoxPresenter(MessageBoxPresenter newPresenter) {
    presenter() = std::move(newPresenter);
}

}  // namespace engine
