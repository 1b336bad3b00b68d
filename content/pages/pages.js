// What the cellar's pages share: closing with their result through the game's keyword protocol (the page goes
// to "?closeview&" and its pairs, which the game holds back and reads), after a short look or a click on
// "Continue", so that a game without a player also goes on.
'use strict';

const lookMs = 900;

function closeView(pairs) {
  const data = Object.entries(pairs)
    .map(([key, value]) => key + '=' + encodeURIComponent(value))
    .join('&');
  location.href = '?closeview' + (data ? '&' + data : '');
}

// Closes with the pairs once the page has been seen, or at once on "Continue".
function closeAfterLook(pairs) {
  let closed = false;
  const close = () => {
    if (!closed) {
      closed = true;
      closeView(pairs);
    }
  };
  const button = document.getElementById('continue');
  if (button) {
    button.addEventListener('click', close);
  }
  setTimeout(close, lookMs);
}

function query(name) {
  return new URLSearchParams(location.search).get(name);
}
