// Touches sent through the DevTools protocol, so that the page gets real
// touch events (and SDL its finger events), in CSS client pixels.
export class Touchscreen {
  constructor(session) {
    this.session_ = session;
  }

  static async of(page) {
    return new Touchscreen(await page.createCDPSession());
  }

  // points: [{x, y, id}] of every finger on the screen after the event.
  async send(type, points) {
    await this.session_.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map(({ x, y, id = 0 }) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  down(x, y, id = 0) {
    return this.send('touchStart', [{ x, y, id }]);
  }
  move(x, y, id = 0) {
    return this.send('touchMove', [{ x, y, id }]);
  }
  up() {
    return this.send('touchEnd', []);
  }
  cancel() {
    return this.send('touchCancel', []);
  }

  async detach() {
    await this.session_.detach().catch(() => {});
  }
}
