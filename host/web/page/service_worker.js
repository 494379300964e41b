// The service worker: keeps the page, the program and the bundled pictures of one build (`build`,
// written above this by tools/web/site.mjs), so that the game plays offline after one visit. Names
// that carry a hash never change and come from the cache first; the page's own names (the page,
// build.json, its scripts) come from the network first, so that a new build is taken on the next
// visit, and from the cache when the network fails. A new build installs beside the old one and
// removes it once it takes over.
const cacheName = `tessaro-${build.build}`;
const hashed = /\.[0-9a-f]{8,}\.[a-z0-9]+$/i;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(build.files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('tessaro-') && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

async function cacheFirst(request) {
  const cache = await caches.open(cacheName);
  const kept = await cache.match(request);
  if (kept) return kept;
  const answer = await fetch(request);
  if (answer.ok) await cache.put(request, answer.clone());
  return answer;
}

async function networkFirst(request) {
  const cache = await caches.open(cacheName);
  try {
    const answer = await fetch(request);
    if (answer.ok) await cache.put(request, answer.clone());
    return answer;
  } catch (error) {
    // The page under any address of its options is the one page.
    const kept = await cache.match(request, {ignoreSearch: request.mode === 'navigate'});
    if (kept) return kept;
    throw error;
  }
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(hashed.test(url.pathname) ? cacheFirst(event.request) : networkFirst(event.request));
});
