// The outcome of this visit of the page, from its query's "outcomes" (one per visit, the last one repeated),
// counted per "run" and "name" in the browser's local storage.
function visitOutcome() {
  const query = new URLSearchParams(location.search);
  const key = 'visits:' + query.get('run') + ':' + query.get('name');
  const visit = Number(localStorage.getItem(key) || 0);
  localStorage.setItem(key, String(visit + 1));
  const outcomes = (query.get('outcomes') || 'true').split(',');
  return outcomes[Math.min(visit, outcomes.length - 1)];
}

// Closes the page with the pairs given, as the game's pages do.
function closeView(pairs) {
  const data = Object.entries(pairs)
    .map(([key, value]) => key + '=' + encodeURIComponent(value))
    .join('&');
  location.href = '?closeview' + (data ? '&' + data : '');
}
