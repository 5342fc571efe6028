// The grown-up's gate: asked before anything that leaves the game (sharing the picture,
// downloading or deleting one of the gallery). A sum of two numbers from three to nine is
// written in words ("seven plus six") and its answer, always two digits, is typed on a pad of
// ten digits: a child who cannot read yet, tapping at random, passes once in a hundred tries,
// and a wrong answer closes the gate as a refusal. Cancel, Escape, the browser's back and a
// tap beside the box refuse too.
//
//   VelmoraGate.ask('share the picture').then(function(passed) { ... })
'use strict';

var VelmoraGate = (function() {
  var WORDS = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine'];
  var pending = null;  // {resolve, answer, typed}

  function element(id) { return document.getElementById(id); }

  function close(passed) {
    if (!pending) return;
    var done = pending.resolve;
    pending = null;
    element('gate').hidden = true;
    done(passed);
  }

  function showTyped() {
    var typed = pending.typed;
    element('gate-entry').textContent = (typed + '__').substring(0, 2).split('').join(' ');
  }

  function press(digit) {
    if (!pending) return;
    pending.typed += digit;
    showTyped();
    if (pending.typed.length < 2) return;
    var right = Number(pending.typed) === pending.answer;
    // The last digit shows a moment before the box goes.
    var answered = pending;
    setTimeout(function() { if (pending === answered) close(right); }, 150);
  }

  function build() {
    var keys = element('gate-keys');
    if (keys.childElementCount) return;
    [1, 2, 3, 4, 5, 6, 7, 8, 9, 0].forEach(function(digit) {
      var key = document.createElement('button');
      key.type = 'button';
      key.textContent = String(digit);
      key.addEventListener('click', function() { press(String(digit)); });
      keys.appendChild(key);
    });
    element('gate-cancel').addEventListener('click', function() { close(false); });
    element('gate').addEventListener('pointerdown', function(event) {
      if (event.target === element('gate')) close(false);
    });
    window.addEventListener('keydown', function(event) {
      if (!pending) return;
      if (event.key === 'Escape' || event.key === 'Backspace') {
        event.preventDefault();
        event.stopImmediatePropagation();
        close(false);
      } else if (/^[0-9]$/.test(event.key)) {
        event.preventDefault();
        press(event.key);
      }
    }, true);
  }

  return {
    // A promise of true when a grown-up answered, false when the gate was refused. Asked again
    // while open, the first question is refused and the new one shown.
    ask: function(what) {
      build();
      close(false);
      var a = 3 + Math.floor(Math.random() * 7), b = 3 + Math.floor(Math.random() * 7);
      while (a + b < 10) b += 1;
      return new Promise(function(resolve) {
        pending = {resolve: resolve, answer: a + b, typed: ''};
        element('gate-what').textContent = 'To ' + what + ', a grown-up types the answer:';
        element('gate-question').textContent = 'What is ' + WORDS[a] + ' plus ' + WORDS[b] + '?';
        showTyped();
        element('gate').hidden = false;
        element('gate-cancel').focus();
      });
    },
    isOpen: function() { return pending !== null; },
    // The browser's back or the game's back key while the gate is open.
    refuse: function() { close(false); },
  };
})();
