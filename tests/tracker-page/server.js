// Serves the tracker page and plays the learning platform's side of it: the login of a player by access
// token and tracking code, the start of tracking, and (unless the configuration names a store of one's own)
// an xAPI statement store, xapi-statements with its models in memory, checking the credentials of every
// request. Listens on 127.0.0.1 only; prints "listening <port>" once ready.
//
//     node server.js config.json
//
// The configuration (JSON): "port" (0 for any free one), "activityBase" (the IRI the target ids are put
// under), "players": [{"accessToken", "trackingCode", "actor", "tracking": false to refuse the start}],
// and "store": {"key", "secret"} for the local store, or {"endpoint", "key", "secret"} for one's own.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');

const config = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const localStore = !config.store.endpoint;
const basicAuth = 'Basic ' + Buffer.from(config.store.key + ':' + config.store.secret).toString('base64');

// xapi-statements reads its settings from the environment when it is loaded.
const accessLogs = fs.mkdtempSync(path.join(os.tmpdir(), 'tracker-store-'));
Object.assign(process.env, {
  MODELS_REPO: 'memory',
  STORAGE_REPO: 'memory',
  EVENTS_REPO: 'test',
  AUTH_REPO: 'fetch',
  EXPRESS_MORGAN_DIRECTORY: accessLogs,
  WINSTON_CONSOLE_LEVEL: 'error',
  AWS_SDK_JS_SUPPRESS_MAINTENANCE_MODE_MESSAGE: '1',
});

const express = require('express');
const app = express();
// Only the page's own requests: the store reads its bodies itself.
const json = express.json({limit: '64kb'});

const pages = {
  'tracker.html': [path.join(__dirname, 'tracker.html'), 'text/html; charset=utf-8'],
  'tracker.js': [path.join(__dirname, 'tracker.js'), 'text/javascript; charset=utf-8'],
  'profile.js': [path.join(__dirname, 'profile.js'), 'text/javascript; charset=utf-8'],
  'xapi.js': [require.resolve('@xapi/xapi/dist/XAPI.umd.js'), 'text/javascript; charset=utf-8'],
};
app.get('/tracker/:name', (req, res) => {
  const page = pages[req.params.name];
  if (!page) {
    res.status(404).end();
    return;
  }
  res.type(page[1]).send(fs.readFileSync(page[0]));
});

const sessions = new Map();

function same(a, b) {
  const x = Buffer.from(String(a));
  const y = Buffer.from(String(b));
  return x.length === y.length && crypto.timingSafeEqual(x, y);
}

app.post('/tracker/login', json, (req, res) => {
  const {accessToken, trackingCode} = req.body || {};
  const player = config.players.find((p) => same(p.accessToken, accessToken) && same(p.trackingCode, trackingCode));
  if (!player) {
    res.status(401).json({error: 'unknown access token or tracking code'});
    return;
  }
  const session = crypto.randomUUID();
  sessions.set(session, player);
  const endpoint = localStore ? `http://127.0.0.1:${server.address().port}/xAPI/` : config.store.endpoint;
  res.json({session, actor: player.actor, endpoint, auth: basicAuth, activityBase: config.activityBase});
});

app.post('/tracker/start', json, (req, res) => {
  const player = sessions.get((req.body || {}).session);
  if (!player || player.tracking === false) {
    res.status(403).json({error: 'tracking is closed'});
    return;
  }
  res.json({started: true});
});

if (localStore) {
  // The store asks this address who a request's credentials belong to: only the configured pair is a client.
  app.get('/auth', (req, res) => {
    if (!same(req.header('Authorization') || '', basicAuth)) {
      res.status(404).end();
      return;
    }
    res.json({
      _id: '5c0000000000000000000001',
      title: 'tracker page',
      authority: {objectType: 'Agent', name: 'tracker page', mbox: 'mailto:tracker@skerrowin.test'},
      isTrusted: true,
      lrs_id: '5c0000000000000000000002',
      organisation: '5c0000000000000000000003',
      scopes: ['all'],
    });
  });
}

const server = app.listen(config.port || 0, '127.0.0.1', () => {
  if (localStore) {
    const port = server.address().port;
    process.env.LL_CLIENT_INFO_ENDPOINT = `http://127.0.0.1:${port}/auth`;
    const dist = 'xapi-statements/dist/';
    const constants = require(dist + 'utils/constants');
    const presenter = require(dist + 'expressPresenter').default({
      llClientInfoEndpoint: process.env.LL_CLIENT_INFO_ENDPOINT,
      customRoute: 'status',
      customRouteText: 'ok',
      morganDirectory: accessLogs,
      bodyParserLimit: '1mb',
      service: require(dist + 'serviceFactory').default(),
      tracker: require(dist + 'tracker').default,
      translator: require(dist + 'translatorFactory').default(),
      logger: require(dist + 'logger').default,
    });
    app.use(constants.aboutRoute, presenter.aboutRouter);
    app.use(constants.statementsRoute, presenter.statementsRouter);
  }
  console.log(`listening ${server.address().port}`);
});

function stop() {
  server.close();
  fs.rmSync(accessLogs, {recursive: true, force: true});
  process.exit(0);
}
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
