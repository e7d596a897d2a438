// The page's half of WebCanvas: fitting the canvas into the window, the back button, the end.
mergeInto(LibraryManager.library, {
  velk_page_fit: function (selector, aspect, box, buffer) {
    var canvas = document.querySelector(UTF8ToString(selector));
    var width = window.innerWidth, height = window.innerHeight;
    // The largest box of the frame's aspect that fits; the page centres it.
    var cssWidth = Math.min(width, height * aspect);
    var cssHeight = cssWidth / aspect;
    var w = Math.round(cssWidth) + 'px', h = Math.round(cssHeight) + 'px';
    if (canvas.style.width !== w || canvas.style.height !== h) {
      canvas.style.width = w;
      canvas.style.height = h;
    }
    var ratio = window.devicePixelRatio || 1;
    var pixelWidth = Math.max(1, Math.round(cssWidth * ratio));
    var pixelHeight = Math.max(1, Math.round(cssHeight * ratio));
    if (canvas.width !== pixelWidth || canvas.height !== pixelHeight) {
      canvas.width = pixelWidth;
      canvas.height = pixelHeight;
    }
    var rect = canvas.getBoundingClientRect();
    HEAPF64[(box >> 3) + 0] = rect.left;
    HEAPF64[(box >> 3) + 1] = rect.top;
    HEAPF64[(box >> 3) + 2] = rect.width;
    HEAPF64[(box >> 3) + 3] = rect.height;
    HEAP32[(buffer >> 2) + 0] = pixelWidth;
    HEAP32[(buffer >> 2) + 1] = pixelHeight;
  },

  // One extra history entry: going back from it is the game's back key, and it is put back.
  velk_page_guard_back: function () {
    history.pushState({velk: 'guard'}, '');
    window.addEventListener('popstate', function () {
      if (Module['velkEnded']) return;
      history.pushState({velk: 'guard'}, '');
      Module['_velk_page_back']();
    });
  },

  velk_page_ended: function () {
    Module['velkEnded'] = true;
    if (Module['onGameEnded']) Module['onGameEnded']();
  },
});
