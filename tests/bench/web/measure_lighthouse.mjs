// Lighthouse's mobile audit of the web build beside a bare raylib page built
// with the same emscripten and raylib (build/web/bare, tests/bench/web/bare_page.cpp),
// both served precompressed as a production server sends them, on the system's
// Chromium with Lighthouse's default mobile settings, the two pages' runs
// taken in turn: each page's score and metrics, the median of a few runs with
// each run's, Kolvex's blocking time and time to interactive as multiples of
// the bare page's, Kolvex's other categories, then its median-scored run's
// opportunities and diagnostics. Exits non-zero when a run fails or never sees
// a page's first frame ('kolvex-first-frame', which both pages mark).
// Usage: node tests/bench/web/measure_lighthouse.mjs build/web
import { execFile } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { kChromium, kChromiumArgs } from '../../web/chromium.mjs';
import { serveFolder } from '../../web/serve_static.mjs';

const kRuns = 5;
const kMark = 'kolvex-first-frame';
const kMetrics = [
  ['first-contentful-paint', 'FCP'], ['largest-contentful-paint', 'LCP'], ['total-blocking-time', 'TBT'],
  ['speed-index', 'SI'], ['cumulative-layout-shift', 'CLS'], ['interactive', 'TTI'],
];
const kLighthouse = fileURLToPath(new URL('node_modules/.bin/lighthouse', import.meta.url));

const folder = process.argv[2];
if (!folder) {
  console.error('usage: node measure_lighthouse.mjs <folder with kolvex.html>');
  process.exit(2);
}

// Kolvex's page is held to these too. Both pages are audited with them, since
// their gatherers watch the load and slow it: a page audited for performance
// alone would meet a lighter audit than the other.
const kOtherCategories = ['accessibility', 'best-practices', 'seo'];
const kPages = [['bare raylib page', 'bare/bare_page.html'], ['Kolvex', 'kolvex.html']];

// One audit in a fresh browser; Lighthouse's result object.
async function audit(url) {
  const { stdout } = await promisify(execFile)(kLighthouse, [
    url, `--only-categories=${['performance', ...kOtherCategories].join(',')}`, '--output=json', '--output-path=stdout', '--quiet',
    `--chrome-flags=${['--headless=new', ...kChromiumArgs].join(' ')}`,
  ], { env: { ...process.env, CHROME_PATH: kChromium }, maxBuffer: 1 << 28 });
  const result = JSON.parse(stdout);
  if (result.runtimeError) throw new Error(`Lighthouse: ${result.runtimeError.code}: ${result.runtimeError.message}`);
  const marks = result.audits['user-timings'].details?.items ?? [];
  if (!marks.some((mark) => mark.name === kMark)) throw new Error(`Lighthouse's run never saw the page's '${kMark}' mark`);
  return result;
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const score = (result) => result.categories.performance.score;

const metric = (run, id) => run.audits[id]?.numericValue;

// The page's median score and metrics, each run's beside them.
function report(label, runs) {
  const scores = runs.map(score);
  console.log(`${label}: performance score median ${scores.includes(null) ? 'none' : Math.round(median(scores) * 100)} ` +
    `over ${runs.length} runs (${scores.map((s) => (s === null ? 'none' : Math.round(s * 100))).join(', ')})`);
  const metrics = kMetrics.map(([id, name]) => {
    const values = runs.map((run) => metric(run, id));
    if (values.some((value) => value === undefined)) {
      const why = runs.map((run) => run.audits[id]?.errorMessage).find(Boolean) ?? 'not measured';
      return `${name} none (${why})`;
    }
    const shown = (value) => (id === 'cumulative-layout-shift' ? value.toFixed(3)
      : id === 'total-blocking-time' ? `${value.toFixed(0)} ms` : `${(value / 1000).toFixed(1)} s`);
    return `${name} ${shown(median(values))} (${values.map(shown).join(', ')})`;
  });
  console.log(`  metrics, medians (each run): ${metrics.join('; ')}`);
}

const { server, base } = await serveFolder(folder, { precompressed: true });
try {
  const runs = new Map(kPages.map(([label]) => [label, []]));
  for (let i = 0; i < kRuns; ++i) {
    for (const [label, page] of kPages) runs.get(label).push(await audit(base + page));
  }
  const bare = runs.get('bare raylib page');
  const kolvex = runs.get('Kolvex');
  console.log(`Lighthouse ${kolvex[0].lighthouseVersion}, mobile defaults (simulated slow 4G, CPU slowed 4 times), ` +
    `the system's Chromium, served precompressed, the two pages in turn; this machine's CPU benchmark index ` +
    `${[...bare, ...kolvex].map((run) => Math.round(run.environment.benchmarkIndex)).join(', ')}`);
  for (const [label] of kPages) report(label, runs.get(label));
  const ratio = (id) => (median(kolvex.map((run) => metric(run, id))) / median(bare.map((run) => metric(run, id)))).toFixed(2);
  console.log(`Kolvex against the bare page, ratio of the medians: TBT ${ratio('total-blocking-time')}, ` +
    `TTI ${ratio('interactive')}`);
  console.log(`Kolvex's other categories, median (each run): ${kOtherCategories.map((id) => {
    const values = kolvex.map((run) => Math.round(run.categories[id].score * 100));
    return `${id} ${median(values)} (${values.join(', ')})`;
  }).join('; ')}`);

  const scores = kolvex.map(score);
  const chosen = kolvex.find((run) => score(run) === median(scores)) ?? kolvex[0];
  const failing = chosen.categories.performance.auditRefs.filter((ref) => ref.group === 'diagnostics')
    .map((ref) => chosen.audits[ref.id]).filter((found) => found.score !== null && found.score < 1);
  const saving = (found) => Object.entries(found.metricSavings ?? {}).filter(([, ms]) => ms > 0)
    .map(([name, ms]) => `${name} -${(ms / 1000).toFixed(1)} s`).join(', ');
  const describe = (found) => `  ${found.id}: ${found.displayValue ?? ''}${saving(found) ? ` (${saving(found)})` : ''}`;
  const opportunities = failing.filter((found) => found.details?.type === 'opportunity');
  console.log(`Kolvex's opportunities (the median-scored run):${opportunities.length ? '' : ' none'}`);
  for (const found of opportunities.sort((a, b) => b.details.overallSavingsMs - a.details.overallSavingsMs ||
    b.details.overallSavingsBytes - a.details.overallSavingsBytes)) {
    console.log(describe(found).replace(/\u00a0/g, ' '));
  }
  const diagnostics = failing.filter((found) => found.details?.type !== 'opportunity');
  console.log(`diagnostics:${diagnostics.length ? '' : ' none'}`);
  for (const found of diagnostics.sort((a, b) => a.score - b.score)) console.log(describe(found).replace(/\u00a0/g, ' '));
  const others = kOtherCategories.flatMap((id) => chosen.categories[id].auditRefs.map((ref) => chosen.audits[ref.id]))
    .filter((found) => found.score !== null && found.score < 1 && found.scoreDisplayMode !== 'informative');
  console.log(`failing audits of the other categories:${others.length ? '' : ' none'}`);
  for (const found of others) console.log(`  ${found.id}: ${found.title}`);
} finally {
  server.close();
}
