// Dormica Pairs results viewer.
//
// Builds the whole results site in the browser from the object BE that the
// data file fills (and BE.hands from the deals file, when there is one): the
// ranking, every pair's score card, every board's traveller with its deal,
// double-dummy table and par. Pages are chosen by the address's fragment
// (#ranking, #pair-N, #board-N, #travellers, #cards), so the site works from a
// file:// address as from any web server, and nothing is loaded from elsewhere.
//
// Every text from the data goes into the page as text (textContent or a text
// node), never as markup.

var BE = { points: [0, 0, 0], pairs: [], travellers: [] };

(function () {
  'use strict';

  var SUITS = ['\u2660', '\u2665', '\u2666', '\u2663'];  // spades, hearts, diamonds, clubs
  var STRAINS = ['C', 'D', 'H', 'S', 'NT'];               // the order of the double-dummy rows
  var STRAIN_SIGNS = ['\u2663', '\u2666', '\u2665', '\u2660', 'NT'];
  var HANDS = ['N', 'E', 'S', 'W'];
  var HAND_NAMES = { N: 'North', E: 'East', S: 'South', W: 'West' };

  // ---- building elements -------------------------------------------------

  // el('td', {className: 'num'}, 'text', childElement, ...): text arguments
  // become text nodes.
  function el(tag, props) {
    var e = document.createElement(tag);
    if (props) {
      Object.keys(props).forEach(function (k) {
        if (props[k] === undefined || props[k] === null) return;
        if (k === 'className') e.className = props[k];
        else if (k === 'text') e.textContent = props[k];
        else if (k === 'onclick') e.addEventListener('click', props[k]);
        else e.setAttribute(k, props[k]);
      });
    }
    for (var i = 2; i < arguments.length; i++) add(e, arguments[i]);
    return e;
  }

  function add(parent, child) {
    if (child === undefined || child === null || child === '') return;
    if (Array.isArray(child)) { child.forEach(function (c) { add(parent, c); }); return; }
    if (typeof child === 'string' || typeof child === 'number') parent.appendChild(document.createTextNode(String(child)));
    else parent.appendChild(child);
  }

  function link(href, text, cls) {
    return el('a', { href: href, className: cls, text: text });
  }

  // ---- reading BE ----------------------------------------------------------

  function str(v) { return v === undefined || v === null ? '' : String(v); }
  function num(v) { var n = Number(v); return isFinite(n) ? n : 0; }

  // Whole numbers as they are, others with two decimals.
  function fmt(n) {
    if (n === undefined || n === null || n === '') return '';
    n = Number(n);
    if (!isFinite(n)) return '';
    return Math.round(n) === n ? String(n) : n.toFixed(2);
  }

  function pairRow(p) { var r = BE.pairs[p]; return Array.isArray(r) ? r : null; }
  function present(p) { var r = pairRow(p); return !!r && r[0] !== undefined; }
  function pairLabel(p) { var r = pairRow(p); return r && r[9] !== undefined && r[9] !== '' ? str(r[9]) : String(p); }
  function pairNames(p) {
    var r = pairRow(p);
    if (!r) return '';
    var a = str(r[0]), b = str(r[1]);
    return a && b ? a + ' & ' + b : a + b;
  }
  function pairDirection(p) {
    var r = pairRow(p);
    if (r && (r[10] === 'NS' || r[10] === 'EW')) return r[10];
    if (num(BE.winners) === 2) return p <= num(BE.tables) ? 'NS' : 'EW';
    return '';
  }
  function boardCount() { return Math.max(0, (BE.travellers || []).length - 1); }
  function boardLines(b) { var t = (BE.travellers || [])[b]; return Array.isArray(t) ? t : []; }
  function hand(b) { return BE.hands && BE.hands[b] ? BE.hands[b] : null; }
  function imps() { return BE.scoring && BE.scoring !== 'Matchpoints'; }
  function pointsWord() { return imps() ? (BE.scoring === 'Aggregate' ? 'Points' : 'IMPs') : 'MPs'; }

  // The score text of a line: a bridge score from North-South's side, a split
  // score "60/40", a weighted score, or a fouled board (score + 20000, " F").
  function decodeScore(text) {
    text = str(text);
    if (text.indexOf('/') >= 0) return { split: text };
    var c = parseInt(text, 10);
    if (isNaN(c)) return { split: text };
    if (c === 0) return { pass: true, ns: 0 };
    if (c >= 8001 && c <= 8005) return { split: 'Artf' };
    if (c >= -27600 && c <= -12400) return { ns: c + 20000, fouled: true };
    return { ns: c };
  }

  function scoreCells(text) {
    var s = decodeScore(text);
    if (s.split !== undefined) return [s.split, ''];
    if (s.pass) return ['Pass', ''];
    var f = s.fouled ? ' F' : '';
    return s.ns > 0 ? [s.ns + f, ''] : s.ns < 0 ? ['', -s.ns + f] : ['0' + f, ''];
  }

  // ---- preparing -----------------------------------------------------------

  var cards = {};  // pair -> [{board, line, ns}]

  function prepare() {
    if (!Array.isArray(BE.pairs)) BE.pairs = [];
    if (!Array.isArray(BE.travellers)) BE.travellers = [];
    cards = {};
    for (var b = 1; b <= boardCount(); b++) {
      var lines = boardLines(b);
      for (var i = 0; i < lines.length; i++) {
        var l = lines[i];
        if (!Array.isArray(l)) continue;
        // The viewer's own elements: each side's share of the board's points.
        var all = num(l[4]) + num(l[5]);
        l[6] = all > 0 ? num(l[4]) / all * 100 : 50;
        l[7] = all > 0 ? num(l[5]) / all * 100 : 50;
        [[l[0], true], [l[1], false]].forEach(function (side) {
          var p = num(side[0]);
          if (p < 1) return;
          (cards[p] = cards[p] || []).push({ board: b, line: l, ns: side[1] });
        });
      }
    }
  }

  // ---- sortable tables -----------------------------------------------------

  // columns: [{title, cls, value(row) for sorting, cell(row) -> text or node}]
  function sortableTable(columns, rows, caption, cls) {
    var table = el('table', { className: 'results sortable ' + (cls || '') });
    if (caption) add(table, el('caption', { text: caption }));
    var head = el('tr');
    var body = el('tbody');
    var state = { col: -1, dir: 1 };
    function fill() {
      while (body.firstChild) body.removeChild(body.firstChild);
      var order = rows.map(function (r, i) { return i; });
      if (state.col >= 0) {
        var c = columns[state.col];
        order.sort(function (a, b) {
          var x = c.value(rows[a]), y = c.value(rows[b]);
          var d = typeof x === 'number' && typeof y === 'number' ? x - y : String(x).localeCompare(String(y));
          return d !== 0 ? d * state.dir : a - b;
        });
      }
      order.forEach(function (i) {
        var tr = el('tr');
        columns.forEach(function (c) { add(tr, el('td', { className: c.cls }, c.cell(rows[i]))); });
        body.appendChild(tr);
      });
    }
    columns.forEach(function (c, i) {
      var th = el('th', { className: c.cls, scope: 'col' });
      if (c.value) {
        var button = el('button', { type: 'button', className: 'sort', text: c.title });
        button.addEventListener('click', function () {
          state.dir = state.col === i ? -state.dir : 1;
          state.col = i;
          Array.prototype.forEach.call(head.children, function (h) { h.removeAttribute('aria-sort'); });
          th.setAttribute('aria-sort', state.dir > 0 ? 'ascending' : 'descending');
          fill();
        });
        th.appendChild(button);
      } else {
        th.textContent = c.title;
      }
      head.appendChild(th);
    });
    add(table, el('thead', null, head));
    table.appendChild(body);
    fill();
    return el('div', { className: 'scroll' }, table);
  }

  function rankValue(p) {
    var r = parseInt(str(pairRow(p)[2]), 10);
    return isNaN(r) ? 100000 : r;
  }

  // ---- pages -----------------------------------------------------------

  function rankingTable(pairs, caption) {
    var cols = [
      { title: 'Rank', cls: 'rank', value: rankValue, cell: function (p) { return str(pairRow(p)[2]); } },
      { title: 'Pair', cls: 'pair', value: function (p) { return p; },
        cell: function (p) { return link('#pair-' + p, pairLabel(p)); } },
      { title: 'Names', cls: 'names', value: pairNames, cell: function (p) { return link('#pair-' + p, pairNames(p)); } },
      { title: pointsWord(), cls: 'num score', value: function (p) { return num(pairRow(p)[3]); },
        cell: function (p) { return fmt(pairRow(p)[3]); } },
      { title: 'Max', cls: 'num top wide', value: function (p) { return num(pairRow(p)[4]); },
        cell: function (p) { return fmt(pairRow(p)[4]); } },
      { title: '%', cls: 'num pct', value: function (p) { return num(pairRow(p)[5]); },
        cell: function (p) { return num(pairRow(p)[5]).toFixed(2); } }
    ];
    var points = BE.points || [];
    if (num(points[2])) cols.push({ title: 'Green', cls: 'num green', value: function (p) { return num(pairRow(p)[6]); },
      cell: function (p) { return pairRow(p)[6] ? num(pairRow(p)[6]).toFixed(2) : ''; } });
    if (num(points[1])) cols.push({ title: 'Blue', cls: 'num blue', value: function (p) { return num(pairRow(p)[7]); },
      cell: function (p) { return pairRow(p)[7] ? num(pairRow(p)[7]).toFixed(2) : ''; } });
    if (num(points[0])) cols.push({ title: 'Local', cls: 'num local', value: function (p) { return num(pairRow(p)[8]); },
      cell: function (p) { return pairRow(p)[8] ? String(num(pairRow(p)[8])) : ''; } });
    pairs.sort(function (a, b) { return rankValue(a) - rankValue(b) || a - b; });
    return sortableTable(cols, pairs, caption, 'ranking');
  }

  function rankingPage() {
    var all = [];
    for (var p = 1; p < BE.pairs.length; p++) if (present(p)) all.push(p);
    var out = [el('h2', { text: 'Ranking' })];
    if (num(BE.winners) === 2) {
      out.push(rankingTable(all.filter(function (p) { return pairDirection(p) === 'NS'; }), 'North-South'));
      out.push(rankingTable(all.filter(function (p) { return pairDirection(p) === 'EW'; }), 'East-West'));
    } else {
      out.push(rankingTable(all, ''));
    }
    return out;
  }

  function pairLink(p) {
    if (!(p >= 1)) return '';
    return link('#pair-' + p, pairLabel(p), 'pairlink');
  }

  function cardPage(p) {
    if (!present(p)) return [el('h2', { text: 'Pair ' + p }), el('p', { text: 'This pair has no results.' })];
    var r = pairRow(p);
    var rows = (cards[p] || []).slice();
    var cols = [
      { title: 'Board', cls: 'board', value: function (c) { return c.board; },
        cell: function (c) { return link('#board-' + c.board, String(c.board)); } },
      { title: 'Dir', cls: 'dir wide', value: function (c) { return c.ns ? 'NS' : 'EW'; },
        cell: function (c) { return c.ns ? 'NS' : 'EW'; } },
      { title: 'Versus', cls: 'versus', value: function (c) { return num(c.ns ? c.line[1] : c.line[0]); },
        cell: function (c) {
          var o = num(c.ns ? c.line[1] : c.line[0]);
          return [pairLink(o), el('span', { className: 'oppnames wide', text: pairNames(o) })];
        } },
      { title: 'Contract', cls: 'contract', value: function (c) { return str(c.line[8]); },
        cell: function (c) { return str(c.line[8]); } },
      { title: 'By', cls: 'by', value: function (c) { return str(c.line[9]); }, cell: function (c) { return str(c.line[9]); } },
      { title: 'Lead', cls: 'lead wide', value: function (c) { return str(c.line[10]); },
        cell: function (c) { return str(c.line[10]); } },
      { title: 'Score', cls: 'num', value: function (c) { return ownScore(c).value; },
        cell: function (c) { return ownScore(c).text; } },
      { title: pointsWord(), cls: 'num points', value: function (c) { return num(c.ns ? c.line[4] : c.line[5]); },
        cell: function (c) { return fmt(c.ns ? c.line[4] : c.line[5]); } }
    ];
    if (!imps()) cols.push({ title: '%', cls: 'num', value: function (c) { return c.ns ? c.line[6] : c.line[7]; },
      cell: function (c) { return Math.round(c.ns ? c.line[6] : c.line[7]) + '%'; } });
    var dir = pairDirection(p);
    return [
      el('h2', null, 'Pair ' + pairLabel(p) + (dir ? ' ' + dir : '') + ': ', el('span', { className: 'names', text: pairNames(p) })),
      el('p', { className: 'summary' }, 'Rank ' + str(r[2]) + ' \u00b7 ' + fmt(r[3]) + ' ' + pointsWord() +
        ' \u00b7 ' + num(r[5]).toFixed(2) + '%'),
      sortableTable(cols, rows, 'Score card', 'card')
    ];
  }

  // A line's score from one pair's side.
  function ownScore(c) {
    var s = decodeScore(c.line[3]);
    if (s.split !== undefined) {
      var parts = s.split.split('/');
      var own = parts.length === 2 && !c.ns ? parts[1] + '/' + parts[0] : s.split;
      return { text: own, value: 0 };
    }
    if (s.pass) return { text: 'Pass', value: 0 };
    var v = c.ns ? s.ns : -s.ns;
    return { text: (v > 0 ? '+' : '') + v + (s.fouled ? ' F' : ''), value: v };
  }

  function travellerTable(b) {
    var rows = boardLines(b).filter(Array.isArray);
    var cols = [
      { title: 'NS', cls: 'pair', value: function (l) { return num(l[0]); }, cell: function (l) { return pairLink(num(l[0])); } },
      { title: 'EW', cls: 'pair', value: function (l) { return num(l[1]); }, cell: function (l) { return pairLink(num(l[1])); } },
      { title: 'Contract', cls: 'contract', value: function (l) { return str(l[8]); }, cell: function (l) { return str(l[8]); } },
      { title: 'By', cls: 'by', value: function (l) { return str(l[9]); }, cell: function (l) { return str(l[9]); } },
      { title: 'Lead', cls: 'lead wide', value: function (l) { return str(l[10]); }, cell: function (l) { return str(l[10]); } },
      { title: 'NS+', cls: 'num', value: function (l) { return nsValue(l); }, cell: function (l) { return scoreCells(l[3])[0]; } },
      { title: 'NS-', cls: 'num', value: function (l) { return nsValue(l); }, cell: function (l) { return scoreCells(l[3])[1]; } },
      { title: 'NS ' + pointsWord(), cls: 'num nspts', value: function (l) { return num(l[4]); }, cell: function (l) { return fmt(l[4]); } },
      { title: 'EW ' + pointsWord(), cls: 'num ewpts', value: function (l) { return num(l[5]); }, cell: function (l) { return fmt(l[5]); } }
    ];
    return sortableTable(cols, rows, 'Traveller', 'traveller');
  }

  function nsValue(l) { var s = decodeScore(l[3]); return s.ns !== undefined ? s.ns : 0; }

  function holdingText(h) {
    if (h === '' || h === '-') return '\u2014';
    return h.split('').join(' ').replace(/T/g, '10');
  }

  function handBlock(deal, handIndex, name) {
    var block = el('div', { className: 'hand hand-' + HANDS[handIndex] }, el('div', { className: 'handname', text: name }));
    var holdings = deal[handIndex] ? deal[handIndex].split('.') : [];
    for (var s = 0; s < 4; s++) {
      block.appendChild(el('div', { className: 'holding' },
        el('span', { className: 'suit suit-' + 'SHDC'[s], text: SUITS[s] }), ' ', holdingText(str(holdings[s]))));
    }
    return block;
  }

  // "N:AKQ.J.. ..." to the holdings of N, E, S, W.
  function dealHands(pbn) {
    pbn = str(pbn);
    var first = HANDS.indexOf(pbn.charAt(0));
    var parts = pbn.slice(2).split(' ');
    var out = ['', '', '', ''];
    if (first < 0) return out;
    for (var i = 0; i < 4; i++) out[(first + i) % 4] = parts[i] === '-' ? '' : str(parts[i]);
    return out;
  }

  function dealBlock(b) {
    var h = hand(b);
    if (!h) return null;
    var deal = dealHands(h.deal);
    var centre = el('div', { className: 'centre' },
      el('div', { text: 'Board ' + b }), el('div', { text: 'Dealer ' + HAND_NAMES[str(h.dealer)] }),
      el('div', { text: 'Vul ' + str(h.vulnerable) }));
    var grid = el('div', { className: 'deal' },
      handBlock(deal, 0, 'North'), handBlock(deal, 3, 'West'), centre, handBlock(deal, 1, 'East'), handBlock(deal, 2, 'South'));
    var out = el('section', { className: 'dealbox' }, el('h3', { text: 'Deal' }), grid);
    if (Array.isArray(h.dd)) {
      var head = el('tr', null, el('th', { text: '' }));
      for (var s = 4; s >= 0; s--) head.appendChild(el('th', { className: 'strain strain-' + STRAINS[s], text: STRAIN_SIGNS[s] }));
      var table = el('table', { className: 'dd' }, el('caption', { text: 'Double-dummy tricks' }), el('thead', null, head));
      var body = el('tbody');
      [0, 2, 1, 3].forEach(function (hi) {
        var tr = el('tr', null, el('th', { scope: 'row', text: HANDS[hi] }));
        for (var s = 4; s >= 0; s--) {
          var t = Array.isArray(h.dd[hi]) ? h.dd[hi][s] : '';
          tr.appendChild(el('td', { className: num(t) >= 7 ? 'makes' : '', 'data-hand': HANDS[hi], 'data-strain': STRAINS[s], text: str(t) }));
        }
        body.appendChild(tr);
      });
      table.appendChild(body);
      out.appendChild(table);
      out.appendChild(el('p', { className: 'par' }, 'Par: ', el('span', { className: 'parcontract', text: str(h.par) }),
        ', NS ', el('span', { className: 'parscore', text: (num(h.parScore) > 0 ? '+' : '') + num(h.parScore) })));
    }
    return out;
  }

  function boardPage(b) {
    var nav = el('p', { className: 'boardnav noprint' });
    if (b > 1) nav.appendChild(link('#board-' + (b - 1), '\u2190 Board ' + (b - 1)));
    if (b < boardCount()) nav.appendChild(link('#board-' + (b + 1), 'Board ' + (b + 1) + ' \u2192', 'next'));
    var lines = boardLines(b);
    return [el('h2', { text: 'Board ' + b }), nav,
      el('div', { className: 'boardview' }, dealBlock(b),
        lines.length ? travellerTable(b) : el('p', { text: 'This board was not played.' }))];
  }

  function travellersPage() {
    var out = [el('h2', { text: 'Travellers' })];
    var index = el('p', { className: 'index' });
    for (var b = 1; b <= boardCount(); b++) if (boardLines(b).length) index.appendChild(link('#board-' + b, String(b)));
    out.push(index);
    for (b = 1; b <= boardCount(); b++) {
      if (!boardLines(b).length) continue;
      out.push(el('section', { className: 'traveller-block' }, el('h3', null, link('#board-' + b, 'Board ' + b)), travellerTable(b)));
    }
    return out;
  }

  function cardsPage() {
    var list = el('ul', { className: 'pairlist' });
    for (var p = 1; p < BE.pairs.length; p++) {
      if (!present(p)) continue;
      var dir = pairDirection(p);
      list.appendChild(el('li', null, link('#pair-' + p, pairLabel(p) + (dir ? ' ' + dir : '')), ' ',
        el('span', { text: pairNames(p) })));
    }
    return [el('h2', { text: 'Score cards' }), list];
  }

  // ---- the frame -----------------------------------------------------------

  function longDate(d) {
    d = str(d);
    if (!/^\d{8}$/.test(d)) return d;
    return d.slice(6, 8) + '/' + d.slice(4, 6) + '/' + d.slice(0, 4);
  }

  function header() {
    var facts = [longDate(BE.date), BE.section ? 'Section ' + str(BE.section) : '', str(BE.movementDescription)]
      .filter(function (s) { return s.trim() !== ''; });
    var nav = el('nav', { className: 'menu noprint' },
      link('#ranking', 'Ranking'), link('#travellers', 'Travellers'), link('#cards', 'Score cards'));
    var h = el('header', null, el('div', { className: 'club', text: str(BE.club) }), el('h1', { text: str(BE.title) }),
      el('div', { className: 'facts', text: facts.join(' \u00b7 ') }), nav);
    if (BE.simsLink && /^https?:\/\//i.test(str(BE.simsLink)))
      h.appendChild(el('p', { className: 'sims' }, link(str(BE.simsLink), str(BE.simsLinkCaption) || str(BE.simsLink))));
    return h;
  }

  function footer() {
    var who = [];
    if (str(BE.director).trim()) who.push('Director: ' + str(BE.director));
    if (str(BE.scorer).trim()) who.push('Scorer: ' + str(BE.scorer));
    return el('footer', null, el('span', { text: who.join(' \u00b7 ') }),
      el('span', { className: 'made', text: 'Dormica Pairs ' + str(BE.version) }));
  }

  function render() {
    var root = document.getElementById('pageContent');
    if (!root) return;
    var hash = decodeURIComponent(location.hash || '');
    var m, main;
    if ((m = /^#pair-(\d+)$/.exec(hash))) main = cardPage(parseInt(m[1], 10));
    else if ((m = /^#board-(\d+)$/.exec(hash))) main = boardPage(parseInt(m[1], 10));
    else if (hash === '#travellers') main = travellersPage();
    else if (hash === '#cards') main = cardsPage();
    else main = rankingPage();
    while (root.firstChild) root.removeChild(root.firstChild);
    root.appendChild(header());
    root.appendChild(el('main', null, main));
    root.appendChild(footer());
    document.title = str(BE.title) + ' - ' + longDate(BE.date);
    var page = hash.replace(/^#/, '').replace(/-\d+$/, '') || 'ranking';
    Array.prototype.forEach.call(root.querySelectorAll('nav.menu a'), function (a) {
      if (a.getAttribute('href') === '#' + page) a.setAttribute('aria-current', 'page');
    });
    window.scrollTo(0, 0);
  }

  function processPage() {
    // The page itself has no viewport line: without one a phone lays it out for a desktop width.
    if (!document.querySelector('meta[name=viewport]')) {
      document.head.appendChild(el('meta', { name: 'viewport', content: 'width=device-width, initial-scale=1' }));
    }
    prepare();
    window.addEventListener('hashchange', render);
    render();
  }

  window.processPage = processPage;
})();
