// The tracker page: the six functions the game calls, answering by going to "?" + keyword + "&success=" +
// true or false + "&data=" + the URI-encoded JSON data (the game holds such navigations back).
// Each trace becomes one statement of the xAPI serious-games profile, qualified by the extensions sent
// since the previous trace; statements wait here until a flush sends them to the store.
'use strict';

let session = null; // {actor, endpoint, auth, activityBase}, once logged in
let started = false;
let extensions = {};
const waiting = [];

function answer(keyword, success, data) {
  location.href = '?' + keyword + '&success=' + (success ? 'true' : 'false') + '&data=' +
      encodeURIComponent(JSON.stringify(data === undefined ? null : data));
}

async function post(path, body) {
  const response = await fetch(path, {
    method: 'POST',
    headers: {'Content-Type': 'application/json'},
    body: JSON.stringify(body),
  });
  return {ok: response.ok, body: await response.json()};
}

async function logIn(keyword, body) {
  try {
    const reply = await post('login', body);
    session = reply.ok ? reply.body : null;
    answer(keyword, reply.ok, reply.ok ? {actor: session.actor} : reply.body);
  } catch (error) {
    answer(keyword, false, {error: String(error)});
  }
}

function Login(user, password) {
  logIn('LoginCallback', {user, password});
}

function LoginSkerrowin(accessToken, trackingCode) {
  logIn('LoginSkerrowinCallback', {accessToken, trackingCode});
}

async function Start() {
  if (!session) {
    answer('StartCallback', false, {error: 'not logged in'});
    return;
  }
  try {
    const reply = await post('start', {session: session.session});
    started = reply.ok;
    answer('StartCallback', reply.ok, reply.body);
  } catch (error) {
    answer('StartCallback', false, {error: String(error)});
  }
}

function AddExtension(key, value) {
  extensions[key] = value;
}

function number(text) {
  const value = Number(text);
  return Number.isFinite(value) ? value : undefined;
}

function result(given) {
  const out = {};
  const extensionsOut = {};
  for (const [key, value] of Object.entries(given)) {
    if (key === 'score' && number(value) !== undefined) {
      const score = number(value);
      out.score = score >= -1 && score <= 1 ? {scaled: score} : {raw: score};
    } else if (key === 'success' || key === 'completion') {
      out[key] = value === 'true';
    } else if (key === 'response') {
      out.response = value === undefined ? '' : String(value);
    } else if (key === 'position') {
      try {
        extensionsOut[profile.extensions.position] = JSON.parse(value);
      } catch (error) {
        // Not a position: the statement goes without it.
      }
    } else if (profile.extensions[key] && number(value) !== undefined) {
      extensionsOut[profile.extensions[key]] = number(value);
    } else {
      extensionsOut[session.activityBase + 'extensions/' + encodeURIComponent(key)] = value === undefined ? null : value;
    }
  }
  if (Object.keys(extensionsOut).length > 0) {
    out.extensions = extensionsOut;
  }
  return out;
}

function ActionTrace(verb, targetType, targetId) {
  const given = extensions;
  extensions = {};
  if (!session || !profile.verbs[verb]) {
    return;
  }
  const statement = {
    actor: session.actor,
    verb: {id: profile.verbs[verb], display: {'en-US': verb}},
    object: {
      objectType: 'Activity',
      id: session.activityBase + targetId.split('/').map(encodeURIComponent).join('/'),
      definition: {name: {'en-US': targetId}, type: profile.types[targetType] || profile.types.gameobject},
    },
    timestamp: new Date().toISOString(),
  };
  const out = result(given);
  if (Object.keys(out).length > 0) {
    statement.result = out;
  }
  waiting.push(statement);
}

// Flushes follow one another: one asked while another is on its way waits for it, then sends what is left
// and answers for itself, so that no caller is told of a failure that is only a matter of timing.
let flushes = Promise.resolve();

function Flush() {
  flushes = flushes.then(flushNow);
}

async function flushNow() {
  if (!started) {
    answer('FlushCallback', false, {error: 'tracking has not started'});
    return;
  }
  if (waiting.length === 0) {
    answer('FlushCallback', true, 'Nothing to flush');
    return;
  }
  let sent = 0;
  try {
    const xapi = new XAPI({endpoint: session.endpoint, auth: session.auth, adapter: 'fetch'});
    // One at a time, so that the store keeps them in the order they were made.
    while (waiting.length > 0) {
      await xapi.sendStatement({statement: waiting[0]});
      waiting.shift();
      ++sent;
    }
    answer('FlushCallback', true, {sent});
  } catch (error) {
    answer('FlushCallback', false, {sent, error: String(error)});
  }
}
