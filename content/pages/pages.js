// What the cellar's pages share: closing with their result through the game's keyword protocol (the page goes
// to "?closeview&" and its pairs, which the game holds back and reads) once the player presses "Continue" (a
// click, or Enter). Nothing closes a page by itself: the player reads it first.
'use strict';

function closeView(pairs) {
  const data = Object.entries(pairs)
    .map(([key, value]) => key + '=' + encodeURIComponent(value))
    .join('&');
  location.href = '?closeview' + (data ? '&' + data : '');
}

// Once the page is read, "Continue" closes it with the pairs result() gives at that moment; Enter presses it.
function closeOnContinue(result) {
  addEventListener('DOMContentLoaded', () => {
    const button = document.getElementById('continue');
    let closed = false;
    button.addEventListener('click', () => {
      if (!closed) {
        closed = true;
        closeView(result());
      }
    });
    addEventListener('keydown', (event) => {
      if (event.key === 'Enter' && event.target !== button) {
        button.click();
      }
    });
    // A page that waits for the player's choice first enables it later, and gives it the focus then.
    if (!button.disabled) {
      button.focus();
    }
  });
}

function query(name) {
  return new URLSearchParams(location.search).get(name);
}
