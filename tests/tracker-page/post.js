// Sends <count> statements to a store one at a time, as the tracker page's flush does, and prints how long
// the sending took: {"sent": n, "ms": elapsed}. The reference of the statements-per-second benchmark.
//
//     node post.js <endpoint> <key> <secret> <count> <activityBase>
'use strict';

const XAPI = require('@xapi/xapi');
const profile = require('./profile.js');

async function main() {
  const [endpoint, key, secret, countText, activityBase] = process.argv.slice(2);
  const xapi = new XAPI({endpoint, auth: XAPI.toBasicAuth(key, secret), adapter: 'fetch'});
  const actor = {objectType: 'Agent', name: 'reference', account: {homePage: 'https://reference.test', name: 'reference'}};
  const count = Number(countText);
  const begin = process.hrtime.bigint();
  let sent = 0;
  for (; sent < count; ++sent) {
    await xapi.sendStatement({
      statement: {
        actor,
        verb: {id: profile.verbs.interacted, display: {'en-US': 'interacted'}},
        object: {
          objectType: 'Activity',
          id: activityBase + 'NPC/Hall/Guard',
          definition: {name: {'en-US': 'NPC/Hall/Guard'}, type: profile.types.npc},
        },
        timestamp: new Date().toISOString(),
      },
    });
  }
  const ms = Number(process.hrtime.bigint() - begin) / 1e6;
  process.stdout.write(JSON.stringify({sent, ms}));
}

main().catch((error) => {
  process.stderr.write(String(error.stack || error) + '\n');
  process.exit(1);
});
