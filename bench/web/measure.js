// Added to a published page by bench/web_crossfade.sh: plays the clip from
// the start for 5 s of real time and writes on <html> the frames shown per
// second (data-fps) and the mean time of drawing one (data-draw-ms).
(async () => {
  while (!window.realpixPlayer) await new Promise((resolve) => setTimeout(resolve, 20));
  const player = window.realpixPlayer;
  const show = player.show.bind(player);
  let frames = 0;
  let drawing = 0;
  player.show = (ms) => {
    const before = performance.now();
    show(ms);
    drawing += performance.now() - before;
    ++frames;
  };
  player.seek(0);
  frames = 0;
  drawing = 0;
  const start = performance.now();
  player.play();
  await new Promise((resolve) => setTimeout(resolve, 5000));
  const seconds = (performance.now() - start) / 1000;
  player.pause();
  const root = document.documentElement.dataset;
  root.fps = (frames / seconds).toFixed(1);
  root.drawMs = (drawing / Math.max(1, frames)).toFixed(2);
  root.done = '1';
})();
