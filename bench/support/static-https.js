// A plain static HTTPS server of a folder, the reference the origin's server is measured against:
// node static-https.js FOLDER KEY CERTIFICATE; it listens on 127.0.0.1 only and prints "listening <port>".
'use strict';
const fs = require('fs');
const https = require('https');
const path = require('path');

const [folder, key, certificate] = process.argv.slice(2);
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript' };
https
  .createServer({ key: fs.readFileSync(key), cert: fs.readFileSync(certificate) }, (request, response) => {
    const file = path.join(folder, decodeURIComponent(new URL(request.url, 'https://here').pathname));
    if (!file.startsWith(folder + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.stat(file, (error, status) => {
      if (error || !status.isFile()) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': status.size,
        'Cache-Control': 'no-cache',
      });
      fs.createReadStream(file).pipe(response);
    });
  })
  .listen(0, '127.0.0.1', function listening() {
    console.log(`listening ${this.address().port}`);
  });
