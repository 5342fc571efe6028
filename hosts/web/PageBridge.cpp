/*
 * Passes requests from C++ to the page through functions with C signatures, turning strings into
 * plain character pointers. It keeps no state, and the pointers still belong to the caller's
 * strings, so the receiving side must copy any text it needs after the call returns.
 */
#include "hosts/web/PageBridge.h"

extern "C" {
void velmora_page_shell_call(const char* className, const char* methodName, int count,
                             const char* const* args);
void velmora_page_message_box(const char* title, const char* text);
void velmora_page_persist();
void velmora_page_save_shot(const char* name);
void velmora_page_canvas_resized();
void velmora_page_script_problem(int line, const char* reason);
void velmora_page_script_finished(int status);
void velmora_page_picture_saved(const char* file);
void velmora_page_first_frame();
}

namespace hosts {
namespace page {

void shellCall(const std::string& className, const std::string& methodName,
               const std::vector<std::string>& args) {
    std::vector<const char*> pointers;
    pointers.reserve(args.size());
    // The array borrows each string's buffer, so args must stay unchanged until the call returns.
    // With no arguments the count is 0 and the array pointer may be null, so the count alone says
    // what may be read.
    for (const std::string& arg : args) pointers.push_back(arg.c_str());
    velmora_page_shell_call(className.c_str(), methodName.c_str(), static_cast<int>(args.size()),
                            pointers.data());
}

void messageBox(const std::string& title, const std::string& text) {
    velmora_page_message_box(title.c_str(), text.c_str());
}

void persistData() {
    velmora_page_persist();
}

void saveShot(const std::string& name) {
    velmora_page_save_shot(name.c_str());
}

void canvasResized() {
    velmora_page_canvas_resized();
}

void reportScriptProblem(int line, const std::string& reason) {
    velmora_page_script_problem(line, reason.c_str());
}

void pictureSaved(const std::string& file) {
    velmora_page_picture_saved(file.c_str());
}

void firstFrame() {
    velmora_page_first_frame();
}

void scriptFinished(int status) {
    velmora_page_script_finished(status);
}

}  // namespace page
}  // namespace hosts
