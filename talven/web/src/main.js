// The page of talven serve: a map to draw the search area on, the other criteria as a form, the
// search's window as it runs, its results as tables and tracks on the map, its downloads, and the
// searches of the work folder. Everything it loads comes from its own server.
import 'ol/ol.css';
import Map from 'ol/Map.js';
import View from 'ol/View.js';
import Feature from 'ol/Feature.js';
import VectorLayer from 'ol/layer/Vector.js';
import VectorSource from 'ol/source/Vector.js';
import GeoJSON from 'ol/format/GeoJSON.js';
import Polygon from 'ol/geom/Polygon.js';
import Draw, { createBox } from 'ol/interaction/Draw.js';
import Modify from 'ol/interaction/Modify.js';
import { fromLonLat, toLonLat } from 'ol/proj.js';
import { extend } from 'ol/extent.js';
import { Fill, Stroke, Style } from 'ol/style.js';
import { defaults as defaultControls, ScaleLine } from 'ol/control.js';
import { feature as topoFeature } from 'topojson-client';
import land from 'world-atlas/land-110m.json';

const $ = (id) => document.getElementById(id);
const api = (path, options = {}) => fetch(path, { credentials: 'same-origin', ...options });

// ---- the map

// Coastlines whose rings cross the 180-degree meridian (Fiji, Chukotka) jump from 180 to -180;
// continued longitudes draw them where they are instead of as a band round the globe.
function unwrapped(ring) {
  const out = [];
  for (const [lon0, lat] of ring) {
    let lon = lon0;
    if (out.length) {
      const last = out[out.length - 1][0];
      if (lon - last > 180) lon -= 360;
      else if (last - lon > 180) lon += 360;
    }
    out.push([lon, lat]);
  }
  return out;
}
const coast = topoFeature(land, land.objects.land);
for (const item of coast.features) {
  const geometry = item.geometry;
  const polygons = geometry.type === 'Polygon' ? [geometry.coordinates] : geometry.coordinates;
  for (const polygon of polygons) for (let i = 0; i < polygon.length; i++) polygon[i] = unwrapped(polygon[i]);
}
const landLayer = new VectorLayer({
  source: new VectorSource({
    features: new GeoJSON().readFeatures(coast, { featureProjection: 'EPSG:3857' }),
  }),
  style: new Style({ fill: new Fill({ color: '#e8e2d0' }), stroke: new Stroke({ color: '#9c9276', width: 0.6 }) }),
});
const areaSource = new VectorSource({ wrapX: false });
const areaLayer = new VectorLayer({
  source: areaSource,
  style: new Style({ fill: new Fill({ color: 'rgba(204, 0, 0, 0.08)' }), stroke: new Stroke({ color: '#cc0000', width: 2 }) }),
});
const trackSource = new VectorSource();
const trackStyle = new Style({ stroke: new Stroke({ color: '#1565c0', width: 2 }) });
const highlightStyle = new Style({ stroke: new Stroke({ color: '#ff8f00', width: 5 }) });
const trackLayer = new VectorLayer({ source: trackSource, style: (f) => (f.get('highlight') ? highlightStyle : trackStyle) });

const map = new Map({
  target: 'map',
  layers: [landLayer, areaLayer, trackLayer],
  controls: defaultControls().extend([new ScaleLine()]),
  view: new View({ center: fromLonLat([0, 20]), zoom: 2 }),
});
window.talvenMap = map;  // for the browser test, which draws with the mouse at map coordinates

let drawing = null;
let modify = null;
function stopDrawing() {
  if (drawing) map.removeInteraction(drawing);
  if (modify) map.removeInteraction(modify);
  drawing = modify = null;
  for (const id of ['draw-polygon', 'draw-box', 'edit-area']) $(id).classList.remove('active');
}
function startDrawing(box) {
  stopDrawing();
  drawing = new Draw({ source: areaSource, type: box ? 'Circle' : 'Polygon', geometryFunction: box ? createBox() : undefined });
  drawing.on('drawend', () => setTimeout(() => { stopDrawing(); areaChanged(); }, 0));
  map.addInteraction(drawing);
  $(box ? 'draw-box' : 'draw-polygon').classList.add('active');
}
$('draw-polygon').onclick = () => startDrawing(false);
$('draw-box').onclick = () => startDrawing(true);
$('edit-area').onclick = () => {
  stopDrawing();
  modify = new Modify({ source: areaSource });
  modify.on('modifyend', areaChanged);
  map.addInteraction(modify);
  $('edit-area').classList.add('active');
};
$('clear-area').onclick = () => { stopDrawing(); areaSource.clear(); areaChanged(); };

// Longitudes continued from vertex to vertex, so that a ring drawn across the 180-degree meridian
// (on the map's copy of the world to the east or west) keeps its shape: 170, 190 rather than 170, -170.
function continued(ring) {
  const out = [];
  for (const [lon0, lat] of ring) {
    let lon = lon0;
    if (out.length) {
      const last = out[out.length - 1][0];
      while (lon - last > 180) lon -= 360;
      while (last - lon > 180) lon += 360;
    }
    out.push([lon, lat]);
  }
  // Into -360..360 with the west end in -180..180, as the search takes them.
  const west = Math.min(...out.map((p) => p[0]));
  const shift = west < -180 ? 360 : west >= 180 ? -360 : 0;
  return out.map(([lon, lat]) => [Math.round((lon + shift) * 1000) / 1000, Math.round(lat * 1000) / 1000]);
}
function rings() {
  return areaSource.getFeatures().map((f) => {
    const coordinates = f.getGeometry().getCoordinates()[0].map((c) => {
      // Not toLonLat's wrapped longitude: the map coordinate's own, which may lie past 180.
      const [lon, lat] = toLonLat(c);
      const turns = Math.round((c[0] - fromLonLat([lon, lat])[0]) / 40075016.68557849);
      return [lon + 360 * turns, lat];
    });
    return continued(coordinates);
  });
}
function showRings(list) {
  areaSource.clear();
  for (const ring of list) {
    const lonlat = continued(ring);
    areaSource.addFeature(new Feature(new Polygon([lonlat.map((p) => fromLonLat(p))])));
  }
  areaChanged();
}
function areaChanged() {
  $('coordinates').value = rings().map((ring) => ring.map(([lon, lat]) => `${lon} ${lat}`).join('\n')).join('\n\n');
  setError('polygons', '');
}
$('apply-coordinates').onclick = () => {
  const blocks = $('coordinates').value.trim().split(/\n\s*\n/).filter((b) => b.trim());
  const list = [];
  for (const [i, block] of blocks.entries()) {
    const ring = [];
    for (const line of block.trim().split('\n')) {
      const parts = line.trim().split(/[\s,;]+/).map(Number);
      if (parts.length !== 2 || parts.some((n) => !Number.isFinite(n))) {
        setError('polygons', `polygon ${i + 1}: "${line.trim()}" is not "lon lat"`);
        return;
      }
      ring.push(parts);
    }
    list.push(ring);
  }
  showRings(list);
  fitArea();
};
$('area-file').onchange = async () => {
  const file = $('area-file').files[0];
  if (!file) return;
  const reply = await api(`/api/polygons?name=${encodeURIComponent(file.name)}`, {
    method: 'POST', headers: { 'Content-Type': 'application/octet-stream' }, body: file,
  });
  const body = await reply.json();
  if (!reply.ok) { setError('polygons', body.error); return; }
  showRings(body.polygons);
  fitArea();
};
function fitArea() {
  if (areaSource.getFeatures().length) map.getView().fit(areaSource.getExtent(), { padding: [30, 30, 30, 30], maxZoom: 8 });
}

// ---- the form

let databases = [];
function setError(field, message) {
  const base = field.replace(/\[.*$/, '');
  for (const box of document.querySelectorAll(`.error[data-field="${base}"]`)) box.textContent = message;
}
function clearErrors() { for (const box of document.querySelectorAll('.error')) box.textContent = ''; }

async function loadDatabases() {
  const body = await (await api('/api/databases')).json();
  databases = body.databases;
  $('database').innerHTML = databases.map((d) => `<option value="${d.code}">${d.code} (${d.family})</option>`).join('');
  databaseChanged();
}
function databaseChanged() {
  const base = databases.find((d) => d.code === $('database').value);
  if (!base) return;
  $('database-note').textContent = `${base.surveys} surveys, ${base.years[0]} to ${base.years[1]}` +
    (base.problem ? ` — ${base.problem}` : '');
  $('parameters').innerHTML = base.parameters
    .map((name) => `<label><input type="checkbox" name="parameter" value="${name}"> ${name.replaceAll('_', ' ')}</label>`)
    .join('');
}
$('database').onchange = databaseChanged;

const words = (id) => $(id).value.split(',').map((w) => w.trim()).filter((w) => w);
function list(id) {
  const entries = words(id);
  return entries.length ? { exclude: $(`${id}-mode`).value === 'exclude', entries } : null;
}
const yyyymmdd = (value) => value.replaceAll('-', '');

// The request, and the errors the form can see before the server does.
function request() {
  const body = { database: $('database').value, title: $('title').value, polygons: rings() };
  const errors = [];
  const yearFrom = $('year-from').value.trim(), yearTo = $('year-to').value.trim();
  if (yearFrom || yearTo) {
    const from = yearFrom ? Number(yearFrom) : 0, to = yearTo ? Number(yearTo) : 9999;
    if (![from, to].every((y) => Number.isInteger(y) && y >= 0 && y <= 9999)) errors.push(['years', 'years are whole numbers from 0 to 9999']);
    else if (from > to) errors.push(['years', 'the first is later than the last']);
    body.years = [from, to];
  }
  if ($('added-from').value || $('added-to').value)
    body.added = [yyyymmdd($('added-from').value || '1000-01-01'), yyyymmdd($('added-to').value || '9999-12-31')];
  if ($('kind').value) body.kind = $('kind').value;
  const chosen = [...document.querySelectorAll('input[name=parameter]:checked')].map((c) => c.value);
  if (chosen.length) body.parameters = { all: $('parameter-mode').value === 'all', names: chosen };
  for (const [field, width, count] of [['surveys', 8, 300], ['platforms', 12, 4], ['projects', 12, 4]]) {
    const value = list(field);
    if (!value) continue;
    const long = value.entries.find((e) => e.length > width);
    if (long) errors.push([field, `"${long}" is longer than ${width} characters`]);
    if (value.entries.length > count) errors.push([field, `at most ${count}`]);
    body[field] = value;
  }
  if ($('subset').value) body.subset = $('subset').value;
  if (body.title.length > 24) errors.push(['title', 'at most 24 characters']);
  return { body, errors };
}
// Checked as typed.
$('search-form').addEventListener('input', () => {
  clearErrors();
  for (const [field, message] of request().errors) setError(field, message);
});

// ---- a run

let current = null;  // the key shown
let events = null;
$('search-form').onsubmit = async (event) => {
  event.preventDefault();
  clearErrors();
  const { body, errors } = request();
  if (errors.length) { for (const [field, message] of errors) setError(field, message); return; }
  // The search shown gives way as soon as Run is pressed: its answers still on their way are dropped.
  const shown = current;
  current = null;
  const reply = await api('/api/searches', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
  const answer = await reply.json();
  if (!reply.ok) {
    if (current === null) current = shown;
    for (const e of answer.errors) setError(e.field, e.message);
    return;
  }
  follow(answer.key);
};

function follow(key) {
  current = key;
  if (events) events.close();
  $('window').textContent = '';
  $('finish').textContent = '';
  $('results').hidden = true;
  trackSource.clear();
  $('run-status').textContent = `Search ${key}: starting`;
  $('window-box').open = true;
  events = new EventSource(`/api/searches/${key}/events`);
  events.addEventListener('state', (e) => {
    const state = JSON.parse(e.data);
    $('run-status').textContent = state.state === 'queued'
      ? `Search ${key}: waiting, number ${state.queue_position} in the queue`
      : `Search ${key}: ${state.state}`;
  });
  events.addEventListener('window', (e) => {
    const box = $('window');
    box.textContent += e.data + '\n';
    box.scrollTop = box.scrollHeight;
  });
  events.addEventListener('end', () => { events.close(); events = null; show(key); loadHistory(); });
}

async function show(key) {
  const search = await (await api(`/api/searches/${key}`)).json();
  if (key !== current) return;
  $('run-status').textContent = `Search ${key}: ${search.state}` + (search.failure ? ` (${search.failure})` : '');
  const finish = search.finish;
  $('finish').textContent = finish ? `${finish.ending} ${finish.message.trim()}` : '';
  $('finish').className = finish && finish.ending === 'ERROR' ? 'error-ending' : '';
  if (search.request && search.request.polygons) showRings(search.request.polygons);
  if (!search.summary) return;
  renderTables(search.summary);
  $('downloads').innerHTML = search.files
    .map((name) => `<li><a href="/api/searches/${key}/files/${encodeURIComponent(name)}" download="${name}">${name}</a> ${describe(name, key)}</li>`)
    .join('');
  $('results').hidden = false;
  showExtraction(search);
  const tracks = await api(`/api/searches/${key}/tracks`);
  if (!tracks.ok || key !== current) return;
  const collection = await tracks.json();
  // A search opened or run meanwhile owns the map now; these tracks are an earlier one's.
  if (key !== current) return;
  trackSource.clear();
  const features = new GeoJSON().readFeatures(collection, { featureProjection: 'EPSG:3857' });
  acrossDateLine(features);
  trackSource.addFeatures(features);
  // The area searched and what was found in it, in one view.
  const extent = trackSource.getExtent().slice();
  if (areaSource.getFeatures().length) extend(extent, areaSource.getExtent());
  if (trackSource.getFeatures().length || areaSource.getFeatures().length)
    map.getView().fit(extent, { padding: [40, 40, 40, 40], maxZoom: 9 });
  document.body.dataset.tracks = String(trackSource.getFeatures().length);
}
// Tracks come split at the 180-degree meridian, each part in -180..180. When they lie on both
// sides of it, the western parts are drawn one turn east, so that the area is one piece on the map
// (as the drawn polygon is) and the view fits it rather than the whole world.
const turn = 40075016.68557849;
function acrossDateLine(features) {
  const xs = features.flatMap((f) => f.getGeometry().getCoordinates().flat().map((c) => c[0]));
  const near = turn / 2 - turn / 36;  // 170 degrees
  if (!(xs.some((x) => x > near) && xs.some((x) => x < -near))) return;
  for (const f of features) {
    const lines = f.getGeometry().getCoordinates().map((line) => line.map(([x, y]) => [x < 0 ? x + turn : x, y]));
    f.getGeometry().setCoordinates(lines);
  }
}
function describe(name, key) {
  const what = {
    [`${key}.cri`]: 'the criteria file', [`${key}.mgn`]: 'the results file', [`${key}.lsl`]: 'the complete list',
    [`${key}.lss`]: 'the concise list', 'SEARCH.FIN': 'the finish file', 'window.txt': 'the search window',
    [`${key}.gpkg`]: 'the selected tracks as a GeoPackage', [`${key}.geojson`]: 'the selected tracks as GeoJSON',
    [`${key}.png`]: 'the map as PNG', [`${key}.svg`]: 'the map as SVG',
  };
  const extracted = name.match(/^[A-Z0-9]+-(records|inside)\.(\w+)$/);
  if (extracted) return `— the records${extracted[1] === 'inside' ? ' inside the area' : ''} as ${extracted[2]}`;
  return what[name] ? `— ${what[name]}` : '';
}

// ---- the records themselves, extracted on the server from the data base's record store

function showExtraction(search) {
  const base = databases.find((d) => d.code === search.database);
  const store = Boolean(base && base.record_store);
  $('extract').disabled = !store;
  $('extract-inside').disabled = !store || !(search.request && search.request.polygons && search.request.polygons.length);
  $('extract-inside').checked = false;
  $('extract-note').textContent = store
    ? 'Every record of each selected survey from the first to the last in the search\'s results, in one file.'
    : `The data base ${search.database} has no record store (import_tracks writes one).`;
  $('extract-progress').hidden = true;
  $('extract-status').textContent = '';
  setError('extract', '');
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
$('extract').onclick = async () => {
  const key = current;
  setError('extract', '');
  $('extract-status').textContent = 'Starting…';
  $('extract').disabled = true;
  try {
    const reply = await api(`/api/searches/${key}/extractions`, {
      method: 'POST', headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ format: $('extract-format').value, inside: $('extract-inside').checked }),
    });
    let state = await reply.json();
    if (!reply.ok) throw new Error(state.error);
    const bar = $('extract-progress');
    bar.hidden = false;
    while (state.state === 'running') {
      if (state.total) {
        bar.value = state.read / state.total;
        $('extract-status').textContent = `${state.read.toLocaleString('en')} of ${state.total.toLocaleString('en')} records read`;
      }
      await sleep(300);
      if (key !== current) return;
      const poll = await api(`/api/searches/${key}/extractions/${encodeURIComponent(state.name)}`);
      state = await poll.json();
      if (!poll.ok) throw new Error(state.error);
    }
    bar.hidden = true;
    if (state.state !== 'done') throw new Error(state.error || `the extraction ${state.state}`);
    bar.value = 1;
    const status = $('extract-status');
    status.innerHTML = `<a id="extract-download" href="${state.file}" download="${escape(state.name)}">Download ${escape(state.name)}</a>`;
    if (state.summary) status.append(Object.assign(document.createElement('pre'), { textContent: state.summary }));
  } catch (error) {
    $('extract-status').textContent = '';
    $('extract-progress').hidden = true;
    setError('extract', String(error.message || error));
  } finally {
    if (key === current) $('extract').disabled = false;
  }
};

// ---- tables

const columnTitles = { navigation: 'Nav' };
function title(name) { return columnTitles[name] || name.replaceAll('_', ' '); }
function renderTables(summary) {
  const miles = summary.columns;
  table($('projects-table'), ['project', 'surveys', ...miles, 'digital_records'],
    summary.projects.map((p) => ({ project: p.project, surveys: p.surveys, ...p.miles, digital_records: p.digital_records })),
    summary.totals && { project: 'Grand Totals', surveys: summary.totals.surveys, ...summary.totals.miles, digital_records: summary.totals.digital_records });
  table($('surveys-table'), ['keld', 'survey', 'project', ...miles, 'digital_records'],
    summary.surveys.map((s) => ({ keld: s.keld, survey: s.survey, project: s.project, ...s.miles, digital_records: s.digital_records })),
    summary.totals && { keld: 'Totals', survey: `${summary.totals.surveys}`, project: '', ...summary.totals.miles, digital_records: summary.totals.digital_records });
}
function table(element, columns, rows, totals) {
  let sortColumn = null, ascending = true;
  const render = () => {
    const sorted = [...rows];
    if (sortColumn) sorted.sort((a, b) => {
      const x = a[sortColumn], y = b[sortColumn];
      const order = typeof x === 'number' ? x - y : String(x).localeCompare(String(y));
      return ascending ? order : -order;
    });
    const cell = (row, c) => `<td class="${typeof row[c] === 'number' ? '' : 'text'}">${escape(row[c])}</td>`;
    element.innerHTML = `<thead><tr>${columns.map((c) => `<th data-column="${c}">${title(c)}${c === sortColumn ? (ascending ? ' ▲' : ' ▼') : ''}</th>`).join('')}</tr></thead>` +
      `<tbody>${sorted.map((row) => `<tr data-keld="${escape(row.keld || '')}">${columns.map((c) => cell(row, c)).join('')}</tr>`).join('')}</tbody>` +
      (totals ? `<tfoot><tr class="total">${columns.map((c) => cell(totals, c)).join('')}</tr></tfoot>` : '');
    for (const th of element.querySelectorAll('th')) th.onclick = () => {
      ascending = sortColumn === th.dataset.column ? !ascending : true;
      sortColumn = th.dataset.column;
      render();
    };
    for (const tr of element.querySelectorAll('tbody tr[data-keld]')) {
      if (!tr.dataset.keld) continue;
      tr.onmouseenter = () => highlight(tr.dataset.keld);
      tr.onclick = () => highlight(tr.dataset.keld, true);
    }
  };
  render();
}
function escape(value) {
  return String(value ?? '').replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' }[c]));
}
function highlight(keld, zoom = false) {
  let chosen = null;
  for (const f of trackSource.getFeatures()) {
    const on = f.get('keld') === keld;
    f.set('highlight', on);
    if (on) chosen = f;
  }
  for (const tr of document.querySelectorAll('#surveys-table tbody tr')) tr.classList.toggle('highlight', tr.dataset.keld === keld);
  const box = $('survey-header');
  box.hidden = !chosen;
  if (chosen) {
    box.textContent = `${chosen.get('survey')} (${chosen.get('keld')}), ${chosen.get('first_year')}–${chosen.get('last_year')}\n\n${chosen.get('header')}`;
    if (zoom) map.getView().fit(chosen.getGeometry().getExtent(), { padding: [60, 60, 60, 60], maxZoom: 9 });
  }
}
map.on('click', (event) => {
  const hit = map.forEachFeatureAtPixel(event.pixel, (f) => (f.get('keld') ? f : null), { hitTolerance: 4 });
  if (hit) highlight(hit.get('keld'));
});
map.on('pointermove', (event) => {
  if (event.dragging || drawing) return;
  const hit = map.forEachFeatureAtPixel(event.pixel, (f) => (f.get('keld') ? f : null), { hitTolerance: 4 });
  map.getTargetElement().style.cursor = hit ? 'pointer' : '';
});

// ---- history

async function loadHistory() {
  const body = await (await api('/api/searches')).json();
  $('server-note').textContent = `${body.running} running, ${body.waiting} waiting, ${body.slots} at once`;
  $('history').innerHTML = '<thead><tr><th>Key</th><th>Title</th><th>Data base</th><th>State</th><th>Finish</th><th></th></tr></thead><tbody>' +
    body.searches.map((s) => `<tr><td>${s.key}</td><td>${escape(s.title)}</td><td>${escape(s.database)}</td><td>${s.state}</td>` +
      `<td>${escape(s.finish ? s.finish.ending + ' ' + s.finish.message.trim() : '')}</td>` +
      `<td><button data-open="${s.key}">Open</button> <button data-subset="${s.key}">Narrow</button> <button data-delete="${s.key}">Delete</button></td></tr>`).join('') +
    '</tbody>';
  const ended = body.searches.filter((s) => s.finish && s.finish.ending === 'END');
  const chosen = $('subset').value;
  $('subset').innerHTML = '<option value="">(none)</option>' +
    ended.map((s) => `<option value="${s.key}">${s.key} ${escape(s.title)}</option>`).join('');
  $('subset').value = ended.some((s) => s.key === chosen) ? chosen : '';
  for (const b of document.querySelectorAll('[data-open]')) b.onclick = () => { current = b.dataset.open; reopen(b.dataset.open); };
  for (const b of document.querySelectorAll('[data-subset]')) b.onclick = () => { $('subset').value = b.dataset.subset; $('title').focus(); };
  for (const b of document.querySelectorAll('[data-delete]')) b.onclick = async () => {
    if (!confirm(`Delete the search ${b.dataset.delete} and all its files?`)) return;
    await api(`/api/searches/${b.dataset.delete}`, { method: 'DELETE' });
    loadHistory();
  };
}
async function reopen(key) {
  const search = await (await api(`/api/searches/${key}`)).json();
  if (key !== current) return;
  const r = search.request || {};
  $('title').value = r.title || '';
  if (r.database) $('database').value = r.database;
  $('window').textContent = '';
  const text = await api(`/api/searches/${key}/files/window.txt`);
  const windowText = text.ok ? await text.text() : '';
  if (key !== current) return;
  $('window').textContent = windowText;
  show(key);
}

loadDatabases().then(loadHistory);
document.body.dataset.ready = 'yes';
