// The C++ side's calls into the page (hosts/web/PageBridge.h). The page's own scripts install
// Module.velmoraPage before the module starts (page/shell.js); without it the calls are logged.
mergeInto(LibraryManager.library, {
  $velmoraPageCall: function(name, args) {
    var page = Module['velmoraPage'];
    if (page && typeof page[name] === 'function') return page[name].apply(page, args);
    console.log('velmora: ' + name + ' ' + JSON.stringify(args));
  },

  velmora_page_shell_call__deps: ['$velmoraPageCall'],
  velmora_page_shell_call: function(className, methodName, count, args) {
    var values = [];
    for (var i = 0; i < count; ++i) values.push(UTF8ToString(HEAP32[(args >> 2) + i]));
    velmoraPageCall('shellCall', [UTF8ToString(className), UTF8ToString(methodName), values]);
  },

  velmora_page_message_box__deps: ['$velmoraPageCall'],
  velmora_page_message_box: function(title, text) {
    velmoraPageCall('messageBox', [UTF8ToString(title), UTF8ToString(text)]);
  },

  velmora_page_persist__deps: ['$velmoraPageCall'],
  velmora_page_persist: function() {
    velmoraPageCall('persist', []);
  },

  velmora_page_save_shot__deps: ['$velmoraPageCall'],
  velmora_page_save_shot: function(name) {
    velmoraPageCall('saveShot', [UTF8ToString(name)]);
  },

  velmora_page_canvas_resized__deps: ['$velmoraPageCall'],
  velmora_page_canvas_resized: function() {
    velmoraPageCall('canvasResized', []);
  },

  velmora_page_script_problem__deps: ['$velmoraPageCall'],
  velmora_page_script_problem: function(line, reason) {
    velmoraPageCall('scriptProblem', [line, UTF8ToString(reason)]);
  },

  velmora_page_picture_saved__deps: ['$velmoraPageCall'],
  velmora_page_picture_saved: function(file) {
    velmoraPageCall('pictureSaved', [UTF8ToString(file)]);
  },

  velmora_page_first_frame__deps: ['$velmoraPageCall'],
  velmora_page_first_frame: function() {
    velmoraPageCall('firstFrame', []);
  },

  velmora_page_script_finished__deps: ['$velmoraPageCall'],
  velmora_page_script_finished: function(status) {
    velmoraPageCall('scriptFinished', [status]);
  },
});
