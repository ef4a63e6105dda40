// A small static file server on 127.0.0.1: scripts/play-web serves the page
// with it, and the web tests and benchmark take it too.
//   node static-server.js DIR [PORT]   serves DIR until stopped (Ctrl+C)
// Only GET and HEAD, only files under the served folders; a request it
// cannot take gets its status (400, 404, 405, 414) or a closed connection,
// and the server goes on serving.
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
  ".webmanifest": "application/manifest+json",
  ".txt": "text/plain; charset=utf-8",
  ".jsonl": "text/plain; charset=utf-8",
};

// Longest path taken, in bytes as requested (file systems take no longer),
// and longest request line and headers: the page's address carries its
// settings, and a shared run, which may be long.
const longestPath = 4096;
const longestHeaders = 4 * 1024 * 1024;

function answer(response, status, headers = {}) {
  const text = `${status} ${http.STATUS_CODES[status]}\n`;
  response.writeHead(status, { "Content-Type": "text/plain; charset=utf-8",
                               "Content-Length": Buffer.byteLength(text), ...headers });
  response.end(response.req.method === "HEAD" ? undefined : text);
}

// The file under the mounts that the path names, or a status to answer.
function fileFor(mounts, requestPath) {
  const query = requestPath.search(/[?#]/);
  const raw = query >= 0 ? requestPath.slice(0, query) : requestPath;
  if (raw.length > longestPath) return 414;
  if (!raw.startsWith("/")) return 400;
  let pathname;
  try {
    pathname = decodeURIComponent(raw);
  } catch {
    return 400;  // a bad escape
  }
  if (pathname.includes("\0")) return 400;
  if (pathname.endsWith("/")) pathname += "index.html";
  for (const [prefix, dir] of mounts) {
    if (!pathname.startsWith(prefix)) continue;
    const file = path.resolve(dir, "." + pathname.slice(prefix.length - 1));
    // Nothing outside the served folder, whatever the address says.
    if (file !== dir && !file.startsWith(dir + path.sep)) return 404;
    return file;
  }
  return 404;
}

// Serves the files under each of `roots` (URL prefix to directory);
// resolves to the listening server.
function serve(roots, port = 0) {
  const mounts = Object.entries(roots).map(([prefix, dir]) => [prefix, path.resolve(dir)]);
  const server = http.createServer({ maxHeaderSize: longestHeaders }, (request, response) => {
    // A client that hangs up mid-answer leaves nothing to answer.
    request.on("error", () => {});
    response.on("error", () => {});
    try {
      if (request.method !== "GET" && request.method !== "HEAD") {
        answer(response, 405, { Allow: "GET, HEAD" });
        return;
      }
      const file = fileFor(mounts, request.url);
      if (typeof file === "number") {
        answer(response, file);
        return;
      }
      fs.stat(file, (error, stats) => {
        if (error || !stats.isFile()) {
          answer(response, 404);
          return;
        }
        response.writeHead(200, {
          "Content-Type": types[path.extname(file)] || "application/octet-stream",
          "Content-Length": stats.size,
          "Cache-Control": "no-cache",
        });
        if (request.method === "HEAD") {
          response.end();
          return;
        }
        const body = fs.createReadStream(file);
        body.on("error", () => response.destroy());
        response.on("close", () => body.destroy());
        body.pipe(response);
      });
    } catch {
      if (!response.headersSent) answer(response, 500);
      else response.destroy();
    }
  });
  // Requests the HTTP parser refuses: too long a request line or headers
  // (414 when it is the path, 431 the headers), or no HTTP at all (400); then closed.
  server.on("clientError", (error, socket) => {
    if (!socket.writable || error.code === "ECONNRESET") {
      socket.destroy();
      return;
    }
    let status = 400;
    if (error.code === "HPE_HEADER_OVERFLOW") status = socket.requestLineEnded ? 431 : 414;
    socket.end(`HTTP/1.1 ${status} ${http.STATUS_CODES[status]}\r\nConnection: close\r\n` +
               "Content-Length: 0\r\n\r\n");
  });
  // Whether a connection's request line has ended: past it, what overflows
  // is the headers.
  server.on("connection", (socket) => {
    const watch = (chunk) => {
      if (!chunk.includes("\r\n")) return;
      socket.requestLineEnded = true;
      socket.off("data", watch);
    };
    socket.on("data", watch);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

module.exports = { serve, longestPath };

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
