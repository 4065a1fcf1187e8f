#!/usr/bin/env node
// Opens a generated results site by its file:// address in headless Chromium
// and checks what a reader sees against the program's own figures:
//   - every number of the ranking table against the ranking list (CSV of `dormica rank N --csv`),
//   - a pair's score card one click from the ranking, a board's traveller and deal one click from the card,
//   - the double-dummy table and par shown against `dormica hands analyse FILE --csv`,
//   - the hostile names shown as text (no element, script or dialog comes from them),
//   - nothing fetched from anywhere but the site's own folder, no script error;
// and saves screenshots at desktop and phone widths.
//
// node site_test.js --page R20261208.htm --ranking ranking.csv --dd dd.csv --names names.json
//                   --shots DIR [--chromium /usr/bin/chromium]
// Exit status 0 when every check holds; each failed check is printed.

'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { pathToFileURL } = require('url');
const { chromium } = require('playwright-core');

function args() {
  const out = { chromium: '/usr/bin/chromium' };
  const a = process.argv.slice(2);
  for (let i = 0; i + 1 < a.length; i += 2) out[a[i].replace(/^--/, '')] = a[i + 1];
  for (const k of ['page', 'ranking', 'dd', 'names', 'shots'])
    if (!out[k]) throw new Error('missing --' + k);
  return out;
}

// RFC 4180 fields: quoted fields may hold commas, quotes and line breaks.
function parseCsv(text) {
  const rows = [];
  let row = [], field = '', quoted = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') { field += '"'; i++; }
      else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') { row.push(field); field = ''; }
    else if (c === '\n') { row.push(field.replace(/\r$/, '')); rows.push(row); row = []; field = ''; }
    else field += c;
  }
  if (field !== '' || row.length) { row.push(field); rows.push(row); }
  const head = rows.shift();
  return rows.filter(r => r.length === head.length).map(r => Object.fromEntries(head.map((h, i) => [h, r[i]])));
}

const failures = [];
function check(ok, what) {
  if (!ok) failures.push(what);
  return ok;
}
function sameNumber(shown, want) {
  const a = Number(String(shown).replace(/[^0-9.+-]/g, ''));
  return String(shown).trim() !== '' && Math.abs(a - Number(want)) < 0.005;
}

async function rankingRows(page) {
  return page.$$eval('table.ranking', tables => tables.map(t => ({
    caption: t.caption ? t.caption.textContent : '',
    rows: Array.from(t.tBodies[0].rows).map(r => {
      const cell = c => { const td = r.querySelector('td.' + c); return td ? td.textContent : null; };
      return { rank: cell('rank'), pair: cell('pair'), names: cell('names'), score: cell('score'), top: cell('top'),
               pct: cell('pct'), href: r.querySelector('td.pair a') && r.querySelector('td.pair a').getAttribute('href') };
    })
  })));
}

// A plain static server of the site folder on a free loopback port: the site
// must work from any web server as from a file:// address.
function serveFolder(folder) {
  const types = { '.htm': 'text/html', '.txt': 'text/plain', '.css': 'text/css' };
  const server = http.createServer((req, res) => {
    const file = path.join(folder, path.basename(decodeURIComponent(new URL(req.url, 'http://x').pathname)));
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      res.end(data);
    });
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function main() {
  const o = args();
  const ranking = parseCsv(fs.readFileSync(o.ranking, 'utf8'));
  const dd = parseCsv(fs.readFileSync(o.dd, 'utf8'));
  const names = JSON.parse(fs.readFileSync(o.names, 'utf8'));
  const siteFolder = path.dirname(path.resolve(o.page));
  fs.mkdirSync(o.shots, { recursive: true });

  const browser = await chromium.launch({ executablePath: o.chromium, headless: true, args: ['--no-sandbox'] });
  try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    const page = await context.newPage();
    page.on('pageerror', e => failures.push('script error: ' + e.message));
    page.on('dialog', d => { failures.push('a dialog opened: ' + d.message()); d.dismiss(); });
    let served = null;
    page.on('request', r => {
      const u = r.url();
      const local = (u.startsWith('file://') && path.resolve(decodeURIComponent(new URL(u).pathname)).startsWith(siteFolder)) ||
                    (served && u.startsWith(served));
      check(local, 'fetched from outside the site folder: ' + u);
    });
    await page.goto(pathToFileURL(path.resolve(o.page)).href);
    await page.waitForSelector('table.ranking');

    // 1. The ranking table, number by number, against the ranking list.
    const tables = await rankingRows(page);
    const shown = [];
    for (const t of tables) for (const r of t.rows) shown.push(Object.assign({ direction: /East/.test(t.caption) ? 'EW' : /North/.test(t.caption) ? 'NS' : '' }, r));
    check(shown.length === ranking.length, `ranking rows: page ${shown.length}, list ${ranking.length}`);
    for (const want of ranking) {
      const got = shown.find(r => r.pair === want.pair && r.direction === want.direction);
      if (!check(got, `pair ${want.direction}${want.pair} missing from the page`)) continue;
      const who = `pair ${want.direction}${want.pair}`;
      check(got.rank === want.place, `${who}: rank ${got.rank}, list ${want.place}`);
      check(sameNumber(got.score, want.total), `${who}: score ${got.score}, list ${want.total}`);
      check(sameNumber(got.pct, want.percent), `${who}: percentage ${got.pct}, list ${want.percent}`);
      check(Math.abs(Number(got.score) / Number(got.top) * 100 - Number(want.percent)) < 0.01,
            `${who}: ${got.score} of ${got.top} is not ${want.percent}%`);
      check(got.names === want.name1 + ' & ' + want.name2, `${who}: names ${JSON.stringify(got.names)}`);
    }

    // 2. The hostile names are text: each shows whole, and no element came from them.
    const pageText = (await page.$eval('#pageContent', e => e.textContent)).toLowerCase();
    for (const n of names) check(pageText.includes(n.toLowerCase()), 'name not shown as text: ' + JSON.stringify(n));
    const injected = await page.$$eval('#pageContent img, #pageContent script, #pageContent iframe, #pageContent co',
                                       els => els.map(e => e.outerHTML));
    check(injected.length === 0, 'elements injected: ' + injected.join(' '));
    await page.screenshot({ path: path.join(o.shots, 'ranking-desktop.png'), fullPage: true });

    // 3. A pair's score card is one click from the ranking.
    const first = tables[0].rows[0];
    await page.click(`table.ranking td.pair a[href="${first.href}"]`);
    await page.waitForSelector('table.card');
    check((await page.evaluate(() => location.hash)) === first.href, 'the pair link did not open ' + first.href);
    const heading = await page.$eval('h2', e => e.textContent);
    check(heading.includes(first.names), 'the card heading does not name the pair: ' + heading);
    const cardRows = await page.$$eval('table.card tbody tr', rs => rs.length);
    check(cardRows > 0, 'the score card has no boards');
    await page.screenshot({ path: path.join(o.shots, 'card-desktop.png'), fullPage: true });

    // 4. A board's traveller and deal are one click from the card: the first
    //    board of the card that has a double-dummy table.
    const boards = await page.$$eval('table.card td.board a', as => as.map(a => a.getAttribute('href')));
    const ddBoards = new Set(dd.map(r => '#board-' + r.board));
    const target = boards.find(b => ddBoards.has(b));
    if (check(target, 'no board of the card has a deal')) {
      await page.click(`table.card td.board a[href="${target}"]`);
      await page.waitForSelector('table.traveller');
      check((await page.evaluate(() => location.hash)) === target, 'the board link did not open ' + target);
      const pairInTraveller = await page.$$eval('table.traveller td.pair', (tds, label) => tds.some(td => td.textContent === label), first.pair);
      check(pairInTraveller, `pair ${first.pair} is not on the traveller of ${target}`);
      const want = dd.find(r => '#board-' + r.board === target);
      const cells = await page.$$eval('table.dd td[data-hand]', tds => tds.map(td => [td.dataset.hand + '_' + td.dataset.strain, td.textContent]));
      check(cells.length === 20, 'double-dummy cells shown: ' + cells.length);
      for (const [key, value] of cells) check(value === want[key], `${target} double dummy ${key}: page ${value}, program ${want[key]}`);
      const par = await page.$eval('.parscore', e => e.textContent);
      check(Number(par) === Number(want.par), `${target} par: page ${par}, program ${want.par}`);
      const holdings = await page.$$eval('.deal .holding', ds => ds.length);
      check(holdings === 16, 'deal diagram holdings: ' + holdings);
      await page.screenshot({ path: path.join(o.shots, 'board-desktop.png'), fullPage: true });
    }

    // 5. Sorting: the ranking's percentage column, ascending then descending.
    await page.goto(pathToFileURL(path.resolve(o.page)).href + '#ranking');
    await page.waitForSelector('table.ranking');
    const percentages = () => page.$eval('table.ranking', t => Array.from(t.tBodies[0].rows).map(r => Number(r.querySelector('td.pct').textContent)));
    const sortButton = page.locator('table.ranking').first().locator('th.pct button');
    await sortButton.click();
    const up = await percentages();
    check(up.every((v, i) => i === 0 || up[i - 1] <= v), 'sorting by percentage, ascending: ' + up.join(' '));
    await sortButton.click();
    const down = await percentages();
    check(down.every((v, i) => i === 0 || down[i - 1] >= v), 'sorting by percentage, descending: ' + down.join(' '));

    // 6. Printed: no menu, no sort buttons' marks; the deal and the traveller on the page.
    await page.goto(pathToFileURL(path.resolve(o.page)).href + (target || '#ranking'));
    await page.reload();
    await page.emulateMedia({ media: 'print' });
    check(!(await page.isVisible('nav.menu')), 'the menu is printed');
    await page.screenshot({ path: path.join(o.shots, 'board-print.png'), fullPage: true });
    await page.emulateMedia({ media: 'screen' });

    // 7. From a web server: the same ranking.
    const server = await serveFolder(siteFolder);
    served = 'http://127.0.0.1:' + server.address().port + '/';
    try {
      await page.goto(served + path.basename(o.page));
      await page.waitForSelector('table.ranking');
      const again = await rankingRows(page);
      check(JSON.stringify(again) === JSON.stringify(tables), 'the ranking served over HTTP differs from the file:// one');
    } finally {
      server.close();
    }

    // 8. Phone width.
    await page.setViewportSize({ width: 390, height: 844 });
    await page.goto(pathToFileURL(path.resolve(o.page)).href + '#ranking');
    await page.reload();
    await page.waitForSelector('table.ranking');
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    check(overflow <= 0, 'the phone page is wider than the screen by ' + overflow + 'px');
    await page.screenshot({ path: path.join(o.shots, 'ranking-phone.png'), fullPage: true });
    if (target) {
      await page.goto(pathToFileURL(path.resolve(o.page)).href + target);
      await page.waitForSelector('table.traveller');
      await page.screenshot({ path: path.join(o.shots, 'board-phone.png'), fullPage: true });
    }
  } finally {
    await browser.close();
  }
  if (failures.length) {
    for (const f of failures) console.error('FAIL: ' + f);
    process.exit(1);
  }
  console.log('site checks passed; screenshots in ' + o.shots);
}

main().catch(e => { console.error('FAIL: ' + (e && e.stack || e)); process.exit(1); });
