// Bundles the page: node build.mjs SOURCE_FOLDER OUTPUT_FOLDER NODE_MODULES. The files of public/
// are copied as they are; src/main.js and its imports (the map library, the coastlines) become one
// script and one style sheet, so that the page loads nothing from anywhere but its server.
import { cpSync, mkdirSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const [source, output, nodeModules] = process.argv.slice(2);
const require = createRequire(path.join(nodeModules, 'noop.js'));
const esbuild = require('esbuild');

rmSync(output, { recursive: true, force: true });
mkdirSync(output, { recursive: true });
cpSync(path.join(source, 'public'), output, { recursive: true });
await esbuild.build({
  entryPoints: [path.join(source, 'src', 'main.js')],
  bundle: true,
  minify: true,
  sourcemap: false,
  format: 'esm',
  target: ['chrome110', 'firefox110'],
  outfile: path.join(output, 'app.js'),
  nodePaths: [nodeModules],
  loader: { '.json': 'json' },
  logLevel: 'warning',
});
