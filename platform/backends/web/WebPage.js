// The page side of the browser backend: the canvas, the input it turns into a queue of plain
// events, the wait of the program's loop (a promise the program sleeps on through Asyncify), and
// the timings the page keeps of each batch for the benchmark.
mergeInto(LibraryManager.library, {
  $BrumPage: {
    events: [],
    wake: null,
    canvas: null,
    context: null,
    image: null,
    input: null,
    textInput: false,
    // The shown windows, bottom first: caption, active, client and outer rectangles in canvas pixels.
    windows: [],
    ratio: 1,
    resumedAt: 0,
    // While `recording`, one entry a batch: the time the program ran between two waits and the
    // pixels it presented. `marks` holds when the program first showed things (milliseconds since
    // the navigation began, and the frame after). The benchmark reads them.
    batches: [],
    recording: false,
    presented: 0,
    marks: {},
    memoryBytes: function() { return HEAPU8.length; },

    push: function(event) {
      BrumPage.events.push(event);
      if (BrumPage.wake) {
        var wake = BrumPage.wake;
        BrumPage.wake = null;
        wake();
      }
    },
    // Pointer position in the canvas' own pixels, whatever size the page shows it at.
    canvasPoint: function(e) {
      var box = BrumPage.canvas.getBoundingClientRect();
      var x = (e.clientX - box.left) * BrumPage.canvas.width / Math.max(1, box.width);
      var y = (e.clientY - box.top) * BrumPage.canvas.height / Math.max(1, box.height);
      return [Math.floor(x), Math.floor(y)];
    },
    shift: function(e) {
      return (e.shiftKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.ctrlKey ? 4 : 0);
    },
    button: function(e) {
      return e.button === 2 ? 1 : e.button === 1 ? 2 : 0;
    },
    pointer: function(kind, e) {
      var at = BrumPage.canvasPoint(e);
      BrumPage.push({kind: kind, x: at[0], y: at[1], button: BrumPage.button(e), shift: BrumPage.shift(e),
                     touch: e.pointerType === 'touch' || e.pointerType === 'pen' ? 1 : 0});
    },
    listen: function() {
      var canvas = BrumPage.canvas;
      canvas.addEventListener('pointerdown', function(e) {
        e.preventDefault();
        canvas.setPointerCapture(e.pointerId);
        BrumPage.pointer(0, e);
        if (BrumPage.textInput) BrumPage.input.focus({preventScroll: true});
      });
      canvas.addEventListener('pointerup', function(e) { e.preventDefault(); BrumPage.pointer(1, e); });
      canvas.addEventListener('pointercancel', function(e) { BrumPage.pointer(1, e); });
      canvas.addEventListener('pointermove', function(e) { BrumPage.pointer(2, e); });
      canvas.addEventListener('pointerleave', function(e) { BrumPage.pointer(3, e); });
      canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      window.addEventListener('keydown', function(e) {
        // 229: a key of an input method or an on-screen keyboard, whose text comes as input.
        if (e.keyCode && e.keyCode !== 229) {
          BrumPage.push({kind: 4, key: e.keyCode, shift: BrumPage.shift(e)});
        }
        var typing = document.activeElement === BrumPage.input;
        if (!typing && e.key && e.key.length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey) {
          BrumPage.push({kind: 6, text: e.key});
        }
        if (e.key === 'Enter' || e.key === 'Tab' || e.key === 'Escape' || (!typing && e.key === ' ')) {
          e.preventDefault();
        }
      });
      window.addEventListener('keyup', function(e) {
        if (e.keyCode && e.keyCode !== 229) BrumPage.push({kind: 5, key: e.keyCode, shift: BrumPage.shift(e)});
      });
      BrumPage.input.addEventListener('input', function() {
        var text = BrumPage.input.value;
        BrumPage.input.value = '';
        if (text) BrumPage.push({kind: 6, text: text});
      });
      window.addEventListener('resize', function() { BrumPage.push({kind: 7}); });
    },
  },

  brum_web_init__deps: ['$BrumPage'],
  brum_web_init: function() {
    BrumPage.canvas = document.getElementById('screen');
    BrumPage.context = BrumPage.canvas.getContext('2d', {alpha: false});
    BrumPage.input = document.getElementById('typing');
    BrumPage.ratio = window.devicePixelRatio || 1;
    BrumPage.listen();
    Module['brumPage'] = BrumPage;
  },

  // The viewport in the canvas' pixels and the ratio they have to CSS pixels (times 1000).
  brum_web_viewport__deps: ['$BrumPage'],
  brum_web_viewport: function(out) {
    var width = document.documentElement.clientWidth || window.innerWidth;
    var height = document.documentElement.clientHeight || window.innerHeight;
    HEAP32[out >> 2] = Math.round(width * BrumPage.ratio);
    HEAP32[(out >> 2) + 1] = Math.round(height * BrumPage.ratio);
    HEAP32[(out >> 2) + 2] = Math.round(BrumPage.ratio * 1000);
  },

  // The canvas holds width x height pixels, shown at a scale (1 or less) of their CSS size.
  brum_web_set_canvas__deps: ['$BrumPage'],
  brum_web_set_canvas: function(width, height, scale) {
    var canvas = BrumPage.canvas;
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = (width * scale / BrumPage.ratio) + 'px';
    canvas.style.height = (height * scale / BrumPage.ratio) + 'px';
    BrumPage.image = null;
    document.body.classList.add('running');
  },

  brum_web_present__deps: ['$BrumPage'],
  brum_web_present: function(pixels, width, height, x, y, w, h) {
    var image = BrumPage.image;
    // A grown memory detaches the old view; the image is made again over the new one.
    if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== pixels ||
        image.width !== width || image.height !== height) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
      BrumPage.image = image;
    }
    BrumPage.context.putImageData(image, 0, 0, x, y, w, h);
    BrumPage.presented += w * h;
  },

  brum_web_mark__deps: ['$BrumPage'],
  brum_web_mark: function(name) {
    var key = UTF8ToString(name);
    if (key in BrumPage.marks) return;
    BrumPage.marks[key] = performance.now();
    requestAnimationFrame(function() { BrumPage.marks[key + ' frame'] = performance.now(); });
  },

  brum_web_next_event__deps: ['$BrumPage'],
  brum_web_next_event: function(fields, text, capacity) {
    var event = BrumPage.events.shift();
    if (!event) return 0;
    var f = fields >> 2;
    HEAP32[f] = event.kind;
    HEAP32[f + 1] = event.x || 0;
    HEAP32[f + 2] = event.y || 0;
    HEAP32[f + 3] = event.button || 0;
    HEAP32[f + 4] = event.shift || 0;
    HEAP32[f + 5] = event.key || 0;
    HEAP32[f + 6] = event.touch || 0;
    stringToUTF8(event.text || '', text, capacity);
    return 1;
  },

  // Sleeps until an event comes or `milliseconds` pass (negative: no limit). The program runs
  // again from a task of its own, after the browser has drawn what it presented.
  brum_web_wait__deps: ['$BrumPage'],
  brum_web_wait: function(milliseconds) {
    return Asyncify.handleSleep(function(wakeUp) {
      if (BrumPage.recording && BrumPage.resumedAt) {
        BrumPage.batches.push({ms: performance.now() - BrumPage.resumedAt, pixels: BrumPage.presented});
      }
      BrumPage.presented = 0;
      var timer = null;
      var done = function() {
        if (timer !== null) clearTimeout(timer);
        BrumPage.wake = null;
        BrumPage.resumedAt = performance.now();
        wakeUp(0);
      };
      if (BrumPage.events.length > 0 && milliseconds !== 0) {
        setTimeout(done, 0);
        return;
      }
      BrumPage.wake = done;
      if (milliseconds >= 0) timer = setTimeout(done, milliseconds);
    });
  },

  // Whether typed text is wanted: the hidden text box takes the focus, which on a phone brings up
  // its keyboard.
  brum_web_text_input__deps: ['$BrumPage'],
  brum_web_text_input: function(on) {
    BrumPage.textInput = !!on;
    if (on) {
      BrumPage.input.focus({preventScroll: true});
    } else {
      BrumPage.input.blur();
    }
  },

  brum_web_windows__deps: ['$BrumPage'],
  brum_web_windows: function(json) {
    BrumPage.windows = JSON.parse(UTF8ToString(json));
  },

  brum_web_ended__deps: ['$BrumPage'],
  brum_web_ended: function(reason) {
    var text = UTF8ToString(reason);
    if (Module['onProgramEnd']) Module['onProgramEnd'](text);
  },
});
