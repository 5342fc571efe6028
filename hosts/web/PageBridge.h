// What the C++ side asks of the page (hosts/web/page/): its JavaScript shell, its file
// persistence and the script's results. The JavaScript half is library_page.js.
#pragma once

#include <string>
#include <vector>

namespace hosts {
namespace page {

// A bridge call to the shell (the page's counterpart of a static Java method).
void shellCall(const std::string& className, const std::string& methodName,
               const std::vector<std::string>& args);
// A native message box: the page shows it over the canvas.
void messageBox(const std::string& title, const std::string& text);
// The writable folder changed on disk (the settings store flushed): the page copies it to the
// browser's storage.
void persistData();
// The canvas as it is now, as a PNG named `name` (kept by the page and offered as a download).
void saveShot(const std::string& name);
// The drawing buffer got another size (a script's `surface`): the page lays the canvas out
// again in its shape.
void canvasResized();
// A script line the page cannot carry out, reported on the console.
void reportScriptProblem(int line, const std::string& reason);
// The game wrote a picture into the writable folder (`file` is a plain name there): the
// page keeps it in its gallery and shows the "saved" card.
void pictureSaved(const std::string& file);
// The first frame is on the canvas (the page notes when, for the time to the first frame).
void firstFrame();
// The script ended: 0 when it ran to its end, 2 when it could not be read.
void scriptFinished(int status);

}  // namespace page
}  // namespace hosts
