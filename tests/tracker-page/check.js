// Reads every statement back from a store's statements resource, oldest first, and checks each with
// xapi-validation. Prints {"statements": [...], "invalid": [[index, warnings]...]} as JSON.
//
//     node check.js <endpoint> <key> <secret>
'use strict';

const XAPI = require('@xapi/xapi');
const validate = require('xapi-validation').default;

async function main() {
  const [endpoint, key, secret] = process.argv.slice(2);
  const xapi = new XAPI({endpoint, auth: XAPI.toBasicAuth(key, secret)});
  const statements = [];
  let page = await xapi.getStatements({ascending: true, limit: 100});
  statements.push(...page.data.statements);
  while (page.data.more) {
    page = await xapi.getMoreStatements({more: page.data.more});
    statements.push(...page.data.statements);
  }
  const invalid = [];
  statements.forEach((statement, index) => {
    const warnings = validate(statement);
    if (warnings.length > 0) {
      invalid.push([index, warnings.map(String)]);
    }
  });
  process.stdout.write(JSON.stringify({statements, invalid}));
}

main().catch((error) => {
  process.stderr.write(String(error.stack || error) + '\n');
  process.exit(1);
});
