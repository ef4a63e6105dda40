// A small static file server on 127.0.0.1, for the page and its tests.
//   node static-server.js DIR [PORT]   serves DIR until stopped (Ctrl+C)
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".txt": "text/plain; charset=utf-8",
  ".jsonl": "text/plain; charset=utf-8",
};

// Serves the files under each of `roots` (URL prefix to directory);
// resolves to the listening server.
function serve(roots, port = 0) {
  const mounts = Object.entries(roots).map(([prefix, dir]) => [prefix, path.resolve(dir)]);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    let pathname;
    try {
      pathname = decodeURIComponent(url.pathname);
    } catch {
      pathname = "";
    }
    if (pathname.endsWith("/")) pathname += "index.html";
    for (const [prefix, dir] of mounts) {
      if (!pathname.startsWith(prefix)) continue;
      const file = path.resolve(dir, "." + pathname.slice(prefix.length - 1));
      // Nothing outside the served folder, whatever the address says.
      if (file !== dir && !file.startsWith(dir + path.sep)) break;
      fs.readFile(file, (error, body) => {
        if (error) {
          response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
          return;
        }
        response.writeHead(200, {
          "Content-Type": types[path.extname(file)] || "application/octet-stream",
          "Cache-Control": "no-cache",
        });
        response.end(body);
      });
      return;
    }
    response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const dir = process.argv[2];
  const port = Number(process.argv[3] || 8080);
  if (!dir || !fs.existsSync(path.join(dir, "index.html"))) {
    console.error("usage: node static-server.js DIR [PORT] (DIR holds index.html)");
    process.exit(2);
  }
  serve({ "/": dir }, port).then(
    (server) => {
      console.log(`torma is at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
    },
    (error) => {
      console.error(`cannot serve on 127.0.0.1:${port}: ${error.message}`);
      process.exit(1);
    });
}
