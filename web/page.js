// The page around the game: its few lines in the player's language, the checks before the
// download (WebGL 2, a second tab), the loading bar, the URL's flags, tilt, full screen and
// the offline copy. The game itself is skylorn.js.
'use strict';

const texts = {
  en: {
    loading: 'Loading… {done} of {total} MB',
    starting: 'Starting…',
    noWebGl: 'This browser cannot show the game: it needs WebGL 2. Try an up-to-date Chrome, Firefox, Safari or Edge.',
    otherTab: 'Skylorn is already open in another tab. Play there, or close it and reload this page.',
    stopped: 'The game stopped unexpectedly. Reload the page to play again.',
    ended: 'The game has closed. Reload the page to play again.',
    fullScreen: 'Full screen',
    turn: 'Turn your phone sideways to play.',
  },
  pt: {
    loading: 'Carregando… {done} de {total} MB',
    starting: 'Iniciando…',
    noWebGl: 'Este navegador não consegue mostrar o jogo: ele precisa de WebGL 2. Experimente uma versão atualizada do Chrome, Firefox, Safari ou Edge.',
    otherTab: 'O Skylorn já está aberto em outra aba. Jogue por lá ou feche-a e recarregue esta página.',
    stopped: 'O jogo parou de forma inesperada. Recarregue a página para jogar de novo.',
    ended: 'O jogo foi fechado. Recarregue a página para jogar de novo.',
    fullScreen: 'Tela cheia',
    turn: 'Gire o celular para a horizontal para jogar.',
  },
  es: {
    loading: 'Cargando… {done} de {total} MB',
    starting: 'Iniciando…',
    noWebGl: 'Este navegador no puede mostrar el juego: necesita WebGL 2. Prueba con una versión actualizada de Chrome, Firefox, Safari o Edge.',
    otherTab: 'Skylorn ya está abierto en otra pestaña. Juega allí, o ciérrala y vuelve a cargar esta página.',
    stopped: 'El juego se ha detenido de forma inesperada. Vuelve a cargar la página para jugar de nuevo.',
    ended: 'El juego se ha cerrado. Vuelve a cargar la página para jugar de nuevo.',
    fullScreen: 'Pantalla completa',
    turn: 'Gira el móvil en horizontal para jugar.',
  },
  fr: {
    loading: 'Chargement… {done} sur {total} Mo',
    starting: 'Démarrage…',
    noWebGl: 'Ce navigateur ne peut pas afficher le jeu : il lui faut WebGL 2. Essayez une version à jour de Chrome, Firefox, Safari ou Edge.',
    otherTab: 'Skylorn est déjà ouvert dans un autre onglet. Jouez-y, ou fermez-le et rechargez cette page.',
    stopped: 'Le jeu s’est arrêté de façon inattendue. Rechargez la page pour rejouer.',
    ended: 'Le jeu s’est fermé. Rechargez la page pour rejouer.',
    fullScreen: 'Plein écran',
    turn: 'Tournez votre téléphone à l’horizontale pour jouer.',
  },
  it: {
    loading: 'Caricamento… {done} di {total} MB',
    starting: 'Avvio…',
    noWebGl: 'Questo browser non riesce a mostrare il gioco: serve WebGL 2. Prova una versione aggiornata di Chrome, Firefox, Safari o Edge.',
    otherTab: 'Skylorn è già aperto in un’altra scheda. Gioca lì, oppure chiudila e ricarica questa pagina.',
    stopped: 'Il gioco si è interrotto all’improvviso. Ricarica la pagina per giocare di nuovo.',
    ended: 'Il gioco si è chiuso. Ricarica la pagina per giocare di nuovo.',
    fullScreen: 'Schermo intero',
    turn: 'Ruota il telefono in orizzontale per giocare.',
  },
};

const language = (navigator.languages || [navigator.language || 'en'])
  .map((tag) => String(tag).slice(0, 2).toLowerCase())
  .find((code) => code in texts) || 'en';
const text = texts[language];
document.documentElement.lang = language;

const cover = document.getElementById('cover');
const loading = document.getElementById('loading');
const loadingBar = document.getElementById('loading-bar');
const loadingText = document.getElementById('loading-text');
const message = document.getElementById('message');
const fullScreenButton = document.getElementById('fullscreen');
const statsPanel = document.getElementById('stats');
const turnHint = document.getElementById('turn');

// What the tests in a real browser read.
const page = (window.skylorn = { output: [], ended: null, shown: false });

function say(line) {
  loading.hidden = true;
  loadingText.textContent = '';
  message.textContent = line;
  message.hidden = false;
  cover.classList.remove('gone');
}

// The flags of the command line that mean something on a page, from the address:
// ?autoplay&stage=2&seed=3 is --autoplay --stage 2 --seed 3.
const switches = ['autoplay', 'menus', 'daily', 'stats'];
const counts = ['stage', 'seed', 'rounds', 'seconds', 'frames'];
function gameArguments(query) {
  const args = [];
  for (const [name, value] of query) {
    if (switches.includes(name)) {
      args.push('--' + name);
    } else if (counts.includes(name) && /^\d{1,19}$/.test(value)) {
      args.push('--' + name, value);
    }
  }
  return args;
}

function webGl2() {
  try {
    return !!document.createElement('canvas').getContext('webgl2');
  } catch (error) {
    return false;
  }
}

function showProgress(status) {
  const parts = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(status || '');
  if (!parts) {
    if (status) loadingText.textContent = text.starting;
    return;
  }
  const done = Number(parts[1]);
  const total = Number(parts[2]);
  const megabytes = (bytes) =>
    (bytes / 1048576).toLocaleString(document.documentElement.lang, {
      minimumFractionDigits: 1,
      maximumFractionDigits: 1,
    });
  loading.hidden = false;
  loadingBar.style.width = total > 0 ? `${(100 * done) / total}%` : '0';
  loadingText.textContent = text.loading.replace('{done}', megabytes(done)).replace('{total}', megabytes(total));
}

// Under ?stats: the per-frame figures the desktop's --stats prints, one line each.
function showStats(line) {
  let figures;
  try {
    figures = JSON.parse(line);
  } catch (error) {
    return;
  }
  const stats = figures && figures.stats;
  if (!stats || typeof stats !== 'object') return;
  const rows = [];
  for (const [name, value] of Object.entries(stats)) {
    if (value && typeof value === 'object' && 'p50' in value) {
      rows.push(`${name.replace(/_/g, ' ')}: ${value.p50} (p95 ${value.p95}, max ${value.max})`);
    } else if (typeof value === 'number') {
      rows.push(`${name.replace(/_/g, ' ')}: ${value}`);
    }
  }
  statsPanel.textContent = rows.join('\n');
  statsPanel.hidden = rows.length === 0;
}

// The tilt scheme reads the device's motion; iOS lets a page have it only after the player
// allowed it, which it asks for during a tap.
function motionReading(event) {
  const gravity = event.accelerationIncludingGravity;
  if (!gravity || gravity.x === null || !Module._skylorn_device_motion) return;
  const angle = screen.orientation ? screen.orientation.angle : window.orientation || 0;
  Module._skylorn_device_motion(gravity.x, gravity.y, gravity.z, angle);
}
let motionAsked = false;
function listenToMotion() {
  if (typeof DeviceMotionEvent === 'undefined') return;
  if (typeof DeviceMotionEvent.requestPermission !== 'function') {
    window.addEventListener('devicemotion', motionReading);
    return;
  }
  const ask = () => {
    if (motionAsked || !Module._skylorn_tilt_chosen || !Module._skylorn_tilt_chosen()) return;
    motionAsked = true;
    DeviceMotionEvent.requestPermission()
      .then((answer) => {
        if (answer === 'granted') window.addEventListener('devicemotion', motionReading);
      })
      .catch(() => {
        motionAsked = false; // not a gesture iOS counts: the next tap asks again
      });
  };
  window.addEventListener('touchend', ask);
  window.addEventListener('click', ask);
}

function offerFullScreen() {
  const root = document.documentElement;
  if (!root.requestFullscreen) return;
  fullScreenButton.title = text.fullScreen;
  fullScreenButton.setAttribute('aria-label', text.fullScreen);
  fullScreenButton.hidden = false;
  fullScreenButton.addEventListener('click', () => {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
      return;
    }
    root
      .requestFullscreen({ navigationUI: 'hide' })
      .then(() => (screen.orientation && screen.orientation.lock ? screen.orientation.lock('landscape') : null))
      .catch(() => {}); // a browser that locks no orientation still shows full screen
    document.getElementById('canvas').focus();
  });
}

// The arena and its menus are laid out for a landscape screen: a phone held upright is asked to
// turn, and a round under way pauses as when the page loses the focus.
function askToTurnWhenUpright() {
  const upright = window.matchMedia('(orientation: portrait)');
  const follow = () => {
    const turn = upright.matches && navigator.maxTouchPoints > 0;
    if (turn && turnHint.hidden) window.dispatchEvent(new FocusEvent('blur'));
    turnHint.hidden = !turn;
  };
  turnHint.textContent = text.turn;
  upright.addEventListener('change', follow);
  follow();
}

function firstFrameShown() {
  // Two refreshes after main returns: the game's first frame is on the screen by then.
  requestAnimationFrame(() =>
    requestAnimationFrame(() => {
      cover.classList.add('gone');
      page.shown = performance.now();
    }),
  );
}

function startGame() {
  const query = new URLSearchParams(location.search);
  const args = gameArguments(query);
  const stats = args.includes('--stats');
  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    print(line) {
      page.output.push(line);
      console.log(line);
      if (stats) showStats(line);
    },
    printErr(line) {
      if (/^skylorn: error:/.test(line)) {
        console.error(line);
      } else if (/^skylorn: warning:/.test(line)) {
        console.warn(line);
      } else {
        console.log(line);
      }
    },
    setStatus: showProgress,
    postRun: [firstFrameShown],
    onGameEnded(code) {
      page.ended = code;
      say(code === 0 ? text.ended : text.stopped);
    },
    onAbort() {
      page.ended = -1;
      say(text.stopped);
    },
  };
  listenToMotion();
  offerFullScreen();
  askToTurnWhenUpright();
  const script = document.createElement('script');
  script.src = 'skylorn.js';
  script.onerror = () => say(text.stopped);
  document.body.appendChild(script);
}

function keepOfflineCopy() {
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
  }
}

// One tab at a time holds the player's store: a second one would write over the first's
// progress from its own older copy.
function withTheStore(start) {
  if (!navigator.locks) {
    start();
    return;
  }
  navigator.locks.request('skylorn-progress', { ifAvailable: true }, (lock) => {
    if (!lock) {
      page.ended = 'other-tab';
      say(text.otherTab);
      return undefined;
    }
    start();
    return new Promise(() => {}); // held as long as the page lives
  });
}

keepOfflineCopy();
if (!webGl2()) {
  say(text.noWebGl);
} else {
  loadingText.textContent = text.starting;
  withTheStore(startGame);
}
